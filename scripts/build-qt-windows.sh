#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (Core, Gui, Widgets, Test; the windows, offscreen and minimal
# platform plugins) from Debian's own source package of the Qt the Linux build uses, cross-
# compiled with mingw-w64, and installs it into a cache folder outside the clone named after
# the Qt version and a hash of the configure flags. A complete install is reused; an
# interrupted one is built again. Prints the install folder. The first build takes about
# 20 minutes of a two-core machine (40 beside other work) and 2 GiB of disk while it runs.
#
# Usage: build-qt-windows.sh               build if needed (waiting for a build under way)
#        build-qt-windows.sh --background  fetch the source, then build at a low priority in
#                                          the background and return at once; the next call
#                                          without the option waits for it
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
background=false
[ "${1:-}" = --background ] && background=true
bash scripts/install-packages.sh cmake ninja-build dpkg-dev qt6-base-dev qt6-base-dev-tools \
  g++-mingw-w64-x86-64-posix fonts-liberation2 fonts-dejavu-core util-linux

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
# One flag a line; lines starting with # say why.
mapfile -t flags < <(grep '^-' packaging/windows/qt-configure-flags.txt)
key=$( (printf '%s\n' "$version" "${flags[@]}"; cat cmake/x86_64-w64-mingw32.cmake) |
  sha256sum | cut -c1-12)
cache=${MORVIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvik}
prefix=$cache/qt-$upstream-mingw-w64-$key
log=$prefix.log
mkdir -p "$cache"
# One build at a time: the lock is held until the build (in the background or not) ends.
exec 9>"$prefix.lock"
if ! flock -n 9; then
  if $background; then
    exit 0  # already building
  fi
  echo "waiting for the Qt for Windows build under way (log: $log)" >&2
  flock 9
fi
if [ -f "$prefix/.complete" ]; then
  $background || echo "$prefix"
  exit 0
fi
if ! $background && [ -s "$log" ]; then
  echo "the last Qt for Windows build did not finish; its log ends:" >&2
  tail -n 30 "$log" >&2
fi

work=$prefix.build
rm -rf "$prefix" "$work"
mkdir -p "$work"
# apt-get source needs a deb-src line for the mirror the machine already uses.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/morvik-deb-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi
(cd "$work" && apt-get source -qq "qt6-base=$version" >&2)
source_dir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)

# Each step ends the build on failure (a function called before || runs without set -e).
build() {
  cmake -S "$source_dir" -B "$work/build" -G Ninja \
    "-DCMAKE_TOOLCHAIN_FILE=$repo/cmake/x86_64-w64-mingw32.cmake" \
    "-DCMAKE_INSTALL_PREFIX=$prefix" "${flags[@]}" || return
  cmake --build "$work/build" -j "$(nproc)" || return
  cmake --install "$work/build" || return
  # The offscreen platform, which the window tests use, finds fonts only in lib/fonts (wine
  # passes no QT_QPA_FONTDIR on): the faces the tests lay out with, as on Linux. The program
  # folder and the installer do not take them.
  mkdir -p "$prefix/lib/fonts" || return
  cp /usr/share/fonts/truetype/liberation2/*.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$prefix/lib/fonts/" || return
  rm -rf "$work" || return
  touch "$prefix/.complete"
}

if $background; then
  # The lock (descriptor 9) goes with the background build and is let go when it ends. Its
  # low priority leaves the foreground work as fast as alone: the build takes what is idle.
  (
    renice -n 10 -p "$BASHPID" >/dev/null
    build || echo "build failed: $?"
  ) </dev/null >"$log" 2>&1 &
  # The build holds its own copy of the lock; this process's copy can close.
  exec 9>&-
  echo "Qt for Windows builds in the background (log: $log)" >&2
  exit 0
fi
build >"$log" 2>&1 || { tail -n 50 "$log" >&2; exit 1; }
echo "$prefix"
