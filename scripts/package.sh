#!/usr/bin/env bash
# Builds the Debian package morvik_<version>_<arch>.deb with CPack, installing what building
# and packaging need if missing. Install it with: apt-get install ./build/package/morvik_*.deb
# Usage: bash scripts/package.sh [BUILD_DIR]   (default build/package; an existing build
# folder such as build/release is reused as it is configured, switched to a release build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/package}
bash scripts/install-packages.sh build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools libgl-dev libfast-float-dev dpkg-dev file
configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
[ -f "$build_dir/CMakeCache.txt" ] || configure+=(-DMORVIK_BUILD_TESTS=OFF -DMORVIK_BUILD_BENCH=OFF)
cmake -S . -B "$build_dir" "${configure[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
rm -f "$build_dir"/morvik_*.deb
(cd "$build_dir" && cpack -G DEB)
ls "$build_dir"/morvik_*.deb
