#!/usr/bin/env bash
# Builds GoogleTest from Debian's source (/usr/src/googletest, package libgtest-dev) with the
# given CMake arguments (a toolchain file, a compiler, flags) and installs it into a cache
# folder outside the clone, named after GoogleTest's version, NAME and a hash of the arguments.
# A complete install is reused; an interrupted one is built again. Prints the install folder.
#   scripts/build-gtest.sh NAME [CMAKE_ARGS...]
set -euo pipefail
name=$1
shift
version=$(dpkg-query -W -f='${Version}' libgtest-dev)
# A toolchain file counts by its contents, so that clones in other folders share the build.
key=$(for arg in "$version" "$@"; do
  case $arg in
    -DCMAKE_TOOLCHAIN_FILE=*) sha256sum <"${arg#*=}" ;;
    *) printf '%s\n' "$arg" ;;
  esac
done | sha256sum | cut -c1-12)
cache=${MORVIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvik}
prefix=$cache/gtest-${version%%-*}-$name-$key
if [ ! -f "$prefix/.complete" ]; then
  rm -rf "$prefix" "$prefix.build"
  cmake -S /usr/src/googletest -B "$prefix.build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF "$@" >&2
  cmake --build "$prefix.build" -j "$(nproc)" >&2
  cmake --install "$prefix.build" >&2
  rm -rf "$prefix.build"
  touch "$prefix/.complete"
fi
echo "$prefix"
