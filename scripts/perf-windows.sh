#!/usr/bin/env bash
# The whole walk on Windows beside Linux, outside CI: bench_walk.exe under wine and the Linux
# bench_walk on the same machine, taking turns, ROUNDS times each (default 2) at the given
# vector counts (default 10M). Run scripts/test-windows.sh first (or let this build what is
# missing: Qt for Windows takes about 20 minutes the first time).
# Usage: bash scripts/perf-windows.sh [ROUNDS [COUNT...]]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-2}
shift || true
counts=("${@:-10000000}")
export QT_QPA_PLATFORM=offscreen
source scripts/wine-env.sh
qt=$(bash scripts/build-qt-windows.sh)
wine_env "$qt"
toolchain=$PWD/cmake/x86_64-w64-mingw32.cmake
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target bench_walk
[ -f build/windows-program/CMakeCache.txt ] ||
  cmake -S . -B build/windows-program -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVIK_BUILD_TESTS=OFF \
    "-DCMAKE_TOOLCHAIN_FILE=$toolchain" "-DCMAKE_PREFIX_PATH=$qt" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake -S . -B build/windows-program -DMORVIK_BUILD_BENCH=ON >/dev/null
cmake --build build/windows-program -j "$(nproc)" --target bench_walk
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
for ((round = 1; round <= rounds; round++)); do
  echo "== round $round: Linux"
  build/release/bench/bench_walk "${counts[@]}"
  echo "== round $round: Windows (wine)"
  wine build/windows-program/bench/bench_walk.exe -platform offscreen "${counts[@]}" | tr -d '\r'
done
