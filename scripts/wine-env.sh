# Sourced by the Windows scripts: wine's settings for running the cross-built programs.
# wine_env QT_PREFIX: a quiet wine with its Windows folder outside the clone, made once,
# headless; and the Qt and mingw-w64 runtime DLLs found through wine's PATH.
wine_env() {
  export WINEDEBUG=-all
  export WINEPREFIX=${WINEPREFIX:-${MORVIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvik}/wine64}
  export WINEARCH=win64
  # wineboot leaves its wine server running for a while: waited for, so that the caller can
  # start a persistent one (wineserver -p fails while another serves the folder).
  [ -f "$WINEPREFIX/system.reg" ] ||
    { mkdir -p "$WINEPREFIX" && DISPLAY= wineboot --init && wineserver -w; }
  [ -n "${1-}" ] || return 0
  WINEPATH="$(winepath -w "$1/bin");$(winepath -w "$(mingw_runtime_dir libstdc++-6.dll)")"
  WINEPATH+=";$(winepath -w "$(mingw_runtime_dir libwinpthread-1.dll)")"
  export WINEPATH
}

# The folder of one of the mingw-w64 runtime DLLs.
mingw_runtime_dir() { dirname "$(x86_64-w64-mingw32-g++-posix "-print-file-name=$1")"; }
