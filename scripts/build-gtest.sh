#!/usr/bin/env bash
# Builds GoogleTest from the sources of Debian's googletest package (/usr/src/googletest) with
# the given CMake arguments and installs it into a cache folder outside the clone, for builds
# that cannot link the prebuilt libgtest (built with GCC and libstdc++ for the build machine):
# another C++ library, another target. The folder is kept per GoogleTest version, KEY, and
# the arguments and compiler variables, and reused while it is complete. Prints the folder:
# hand it to the project as -DCMAKE_PREFIX_PATH=... so that find_package(GTest) finds it.
# Usage: bash scripts/build-gtest.sh KEY [CMAKE_ARG...]
#   e.g. CXX=clang++-14 bash scripts/build-gtest.sh clang14-libcxx -DCMAKE_CXX_FLAGS=-stdlib=libc++
# Give paths (a toolchain file) absolute: the build runs in a temporary folder. A toolchain
# file counts by its contents, so clones in other folders share the build; the contents of
# other files that arguments name are not in the key: change KEY when those change.
# The cache folder is $MORVIK_CACHE, by default ~/.cache/morvik.
set -euo pipefail
if (($# < 1)) || [[ ! $1 =~ ^[A-Za-z0-9._-]+$ ]]; then
  echo "usage: $0 KEY [CMAKE_ARG...]   (KEY: letters, digits, '.', '_', '-')" >&2
  exit 2
fi
key=$1
shift
source_dir=/usr/src/googletest
if [ ! -f "$source_dir/CMakeLists.txt" ]; then
  echo "$source_dir is missing: install the googletest package (scripts/install-deps.sh does)" >&2
  exit 1
fi
version=$(sed -n 's/^ *set(GOOGLETEST_VERSION \([0-9.]*\)).*/\1/p' "$source_dir/CMakeLists.txt")
# Everything that changes the built library: the arguments and the compiler variables.
fingerprint=$({
  for arg in "$@"; do
    case $arg in
      -DCMAKE_TOOLCHAIN_FILE=*) sha256sum <"${arg#*=}" ;;
      *) printf '%s\n' "$arg" ;;
    esac
  done
  printf '%s\n' "CC=${CC-}" "CXX=${CXX-}" "CFLAGS=${CFLAGS-}" "CXXFLAGS=${CXXFLAGS-}" \
    "LDFLAGS=${LDFLAGS-}"
} | sha256sum | cut -c1-12)
cache=${MORVIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvik}
prefix=$cache/gtest-${version:-unknown}-$key-$fingerprint
# The stamp is written last, so an interrupted build is redone rather than reused.
stamp=$prefix/.complete

if [ ! -f "$stamp" ]; then
  rm -rf "$prefix"
  build_dir=$(mktemp -d)
  trap 'rm -rf "$build_dir"' EXIT
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$build_dir" -j "$(nproc)" >&2
  cmake --install "$build_dir" >/dev/null
  touch "$stamp"
fi
echo "$prefix"
