#!/usr/bin/env bash
# Builds the Windows installer (morvik-<version>-windows-x64.exe, NSIS) and a ZIP of the same
# program folder with CPack, from a mingw-w64 build against Qt for Windows (built once into a
# cache folder by scripts/build-qt-windows.sh). Installs what it needs if missing.
# Usage: bash scripts/package-windows.sh [BUILD_DIR]   (default build/windows-package; an
# existing Windows build folder such as build/windows-program is reused as it is configured)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/windows-package}
bash scripts/install-packages.sh cmake ninja-build nsis g++-mingw-w64-x86-64-posix \
  qt6-translations-l10n
qt=$(bash scripts/build-qt-windows.sh)
configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  configure+=(-DMORVIK_BUILD_TESTS=OFF -DMORVIK_BUILD_BENCH=OFF
    "-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/x86_64-w64-mingw32.cmake" "-DCMAKE_PREFIX_PATH=$qt"
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
fi
cmake -S . -B "$build_dir" "${configure[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
rm -f "$build_dir"/morvik-*-windows-x64.{exe,zip}
(cd "$build_dir" && cpack -G "NSIS;ZIP" >&2)
ls "$build_dir"/morvik-*-windows-x64.exe "$build_dir"/morvik-*-windows-x64.zip
