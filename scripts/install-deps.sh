#!/usr/bin/env bash
# Installs the Debian 12 packages Morvik needs to build, test and run. Needs root (or sudo).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth valgrind
)
bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
