#!/usr/bin/env bash
# The Windows stages, all cross-compiled for 64-bit Windows with mingw-w64 and run under wine:
# 1. the Qt-free core (parallel, analysis, chart model) and its GoogleTest suites, and the step
#    reports of the example files and of the generated data sets byte for byte against those of
#    the Linux build (line ends aside: the Windows programs write CR LF), once with the x87
#    type and once with the portable extended type forced;
# 2. the whole program with Qt for Windows and its chart and window suites;
# 3. the installer and the ZIP (scripts/package-windows.sh), installed silently, started and
#    uninstalled.
# Self-contained: installs its packages, builds GoogleTest and Qt for Windows into a cache
# folder outside the clone (scripts/build-gtest.sh, scripts/build-qt-windows.sh; Qt takes
# about 20 minutes the first time) and its own Linux reference.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
stage_start=$SECONDS
bash scripts/install-packages.sh build-essential cmake ninja-build libgtest-dev \
  libfast-float-dev g++-mingw-w64-x86-64-posix wine wine64

# Qt for Windows, when not yet in the cache, builds in the background beside the core stages.
bash scripts/build-qt-windows.sh --background

source scripts/wine-env.sh
wine_env
# One wine server for all the stages: one that exits between two programs can reset the
# connection of a program starting at that moment.
# Its helper processes (services.exe, ...) start with the first program and keep that
# program's output open, so they are started here, apart from any test's output.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1

toolchain=$PWD/cmake/x86_64-w64-mingw32.cmake
gtest=$(bash scripts/build-gtest.sh mingw-w64 "-DCMAKE_TOOLCHAIN_FILE=$toolchain")
core=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVIK_CORE_ONLY=ON -DMORVIK_BUILD_TESTS=ON)
cmake -S . -B build/windows-reference "${core[@]}" >/dev/null
cmake --build build/windows-reference -j "$jobs" --target print_step_reports

reports() {
  "$@" examples/*.txt
  "$@" --generated 1000
}
reports build/windows-reference/tests/analysis/print_step_reports >build/windows-reference/reports.txt

for type in native portable; do
  echo "== Windows core ($type extended type): build, tests under wine, step reports"
  build=build/windows-$type
  portable=OFF
  [ "$type" = portable ] && portable=ON
  cmake -S . -B "$build" "${core[@]}" "-DCMAKE_TOOLCHAIN_FILE=$toolchain" \
    "-DCMAKE_PREFIX_PATH=$gtest" "-DMORVIK_PORTABLE_EXTENDED=$portable" \
    -DCMAKE_EXE_LINKER_FLAGS=-static >/dev/null  # the mingw runtime inside each test program
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
  reports wine "$build/tests/analysis/print_step_reports.exe" | tr -d '\r' >"$build/reports.txt"
  cmp build/windows-reference/reports.txt "$build/reports.txt"
  echo "Windows ($type) step reports identical to Linux ($(wc -l <"$build/reports.txt") lines)"
done
echo "Windows core stages took $((SECONDS - stage_start)) s"

echo "== Windows program: Qt for Windows, the program, its chart and window suites under wine"
stage_start=$SECONDS
qt=$(bash scripts/build-qt-windows.sh)
echo "Qt for Windows ready after $((SECONDS - stage_start)) s: $qt"
# The Qt and mingw-w64 runtime DLLs are found through wine's PATH, for the tests and for
# GoogleTest's discovery at build time.
wine_env "$qt"
cmake -S . -B build/windows-program -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVIK_BUILD_TESTS=ON \
  -DMORVIK_BUILD_BENCH=ON "-DCMAKE_TOOLCHAIN_FILE=$toolchain" "-DCMAKE_PREFIX_PATH=$qt;$gtest" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build build/windows-program -j "$jobs"
ctest --test-dir build/windows-program --output-on-failure --no-tests=error -j "$jobs"
# The whole walk in a small size, so that the benchmark behind the Windows figures keeps
# working (scripts/perf-windows.sh measures it at scale).
wine build/windows-program/bench/bench_walk.exe -platform offscreen 10000 >/dev/null
echo "Windows program stage took $((SECONDS - stage_start)) s"

echo "== Windows installer: built, installed silently under wine, walked, uninstalled"
stage_start=$SECONDS
bash scripts/install-packages.sh nsis xvfb xauth xdotool wmctrl openbox imagemagick \
  qt6-base-dev libgl-dev
bash scripts/package-windows.sh build/windows-program
installer=$(ls build/windows-program/morvik-*-windows-x64.exe)
echo "installer: $(du -h "$installer" | cut -f1) ($installer)"
if (($(stat -c %s "$installer") >= 30 * 1024 * 1024)); then
  echo "the installer is not under 30 MB" >&2
  exit 1
fi
# The Linux program's walk for the reference report (the release build's, made if missing).
if [ ! -x build/release/tests/valgrind/walk_main ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVIK_BUILD_TESTS=ON \
    -DMORVIK_BUILD_BENCH=ON >/dev/null
  cmake --build build/release -j "$jobs" --target walk_main
fi
bash tests/wine/install-walk.sh "$installer" build/release/tests/valgrind/walk_main \
  build/windows-walk
echo "Windows installer stage took $((SECONDS - stage_start)) s"
