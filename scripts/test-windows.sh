#!/usr/bin/env bash
# The Windows stages: cross-compiles the Qt-free core (parallel, analysis, chart model) and its
# GoogleTest suites for 64-bit Windows with mingw-w64, runs them under wine, and checks that the
# step reports of the example files and of the generated data sets are byte-identical to those
# of the Linux build (line ends aside: the Windows programs write CR LF), once with the x87 type
# and once with the portable extended type forced. Self-contained: installs its packages,
# builds GoogleTest for Windows into a cache folder (scripts/build-gtest.sh) and its own Linux
# reference.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
stage_start=$SECONDS
bash scripts/install-packages.sh build-essential cmake ninja-build libgtest-dev \
  g++-mingw-w64-x86-64-posix wine wine64

# Wine keeps its Windows folder outside the clone; it is made once, headless.
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-${MORVIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvik}/wine64}
export WINEARCH=win64
[ -f "$WINEPREFIX/system.reg" ] || { mkdir -p "$WINEPREFIX" && DISPLAY= wineboot --init; }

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
echo "Windows stages took $((SECONDS - stage_start)) s"
