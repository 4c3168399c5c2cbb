#!/usr/bin/env bash
# Installs what building and running need (compiler, CMake, Ninja, Qt, fonts) if missing,
# builds Morvik and starts it. The test, fuzz and benchmark tools are scripts/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools libgl-dev libfast-float-dev fonts-liberation2 fonts-dejavu-core
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMORVIK_BUILD_TESTS=OFF -DMORVIK_BUILD_BENCH=OFF >/dev/null
cmake --build build/app --target morvik
exec build/app/src/morvik
