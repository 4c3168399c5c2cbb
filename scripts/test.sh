#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite three times (a release
# build, a portable build with the portable extended type and without the Linux memory calls,
# then one under AddressSanitizer + UndefinedBehaviorSanitizer), the chart and window suites
# once more under a comma locale, builds and tests the Qt-free layers alone without Qt, the
# Qt-free core for ARM64 under qemu and with clang and libc++, and fuzzes the data file
# reader for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== release build and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVIK_BUILD_TESTS=ON \
  -DMORVIK_BUILD_BENCH=ON >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure --no-tests=error -j "$jobs"

echo "== the Qt-free layers alone, with Qt out of reach"
# Finding Qt is forbidden here, so a Qt-free library that came to need Qt fails to configure
# or to compile instead of quietly pulling Qt in.
cmake -S . -B build/core -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
  -DMORVIK_CORE_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
cmake --build build/core -j "$jobs"
if grep -qi 'qt6\|qtcore' build/core/compile_commands.json; then
  echo "a Qt-free target compiles with Qt's include paths" >&2
  exit 1
fi
ctest --test-dir build/core --output-on-failure --no-tests=error -j "$jobs"

echo "== chart and window tests again under a comma locale (de_DE.UTF-8)"
bash tests/locale/run-comma-locale.sh build/release

echo "== portable build (portable extended type forced, no Linux memory calls) and tests"
cmake -S . -B build/portable -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVIK_BUILD_TESTS=ON \
  -DMORVIK_BUILD_BENCH=OFF -DMORVIK_PORTABLE_EXTENDED=ON -DMORVIK_PORTABLE_PLATFORM=ON >/dev/null
cmake --build build/portable -j "$jobs"
ctest --test-dir build/portable --output-on-failure --no-tests=error -j "$jobs"
# The step reports with the portable type, byte for byte against the x87 build's.
for build in release portable; do
  build/$build/tests/analysis/print_step_reports examples/*.txt >build/$build/reports.txt
  build/$build/tests/analysis/print_step_reports --generated 1000 >>build/$build/reports.txt
done
cmp build/release/reports.txt build/portable/reports.txt
echo "portable step reports identical to x87 ($(wc -l <build/portable/reports.txt) lines)"

echo "== ARM64: the Qt-free core and its tests under qemu, step reports against x86-64"
bash scripts/test-arm64.sh

echo "== the Qt-free core with clang and libc++"
# Another compiler and standard library: code that builds only with GCC and libstdc++, or
# gives other results with libc++, fails here. Debian's libgtest is built for libstdc++, so
# GoogleTest is built for libc++ from its sources (once, then reused from the cache).
gtest_libcxx=$(CXX=clang++-14 bash scripts/build-gtest.sh clang14-libcxx \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++)
CXX=clang++-14 cmake -S . -B build/libcxx -G Ninja --no-warn-unused-cli \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_PREFIX_PATH="$gtest_libcxx" \
  -DMORVIK_CORE_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
cmake --build build/libcxx -j "$jobs"
ctest --test-dir build/libcxx --output-on-failure --no-tests=error -j "$jobs"
# The step reports with libc++, byte for byte against the release build's (libstdc++).
for build in release libcxx; do
  build/$build/tests/analysis/print_step_reports examples/*.txt >build/libcxx/reports-$build.txt
  build/$build/tests/analysis/print_step_reports --generated 1000 >>build/libcxx/reports-$build.txt
done
cmp build/libcxx/reports-release.txt build/libcxx/reports-libcxx.txt
echo "libc++ step reports identical to libstdc++ ($(wc -l <build/libcxx/reports-libcxx.txt) lines)"

echo "== one whole walk under valgrind memcheck"
bash tests/valgrind/run-walk.sh build/release

echo "== sanitizer build (address, undefined) and tests"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVIK_SANITIZE=ON -DMORVIK_BUILD_TESTS=ON \
  -DMORVIK_BUILD_BENCH=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j "$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz the data file reader (30 s)"
  CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORVIK_BUILD_FUZZ=ON -DMORVIK_CORE_ONLY=ON -DMORVIK_BUILD_TESTS=OFF -DMORVIK_BUILD_BENCH=OFF \
    >/dev/null
  cmake --build build/fuzz --target fuzz_data_reader
  bash fuzz/run.sh build/fuzz 30
fi

echo "== Debian package: build, lintian, install, start and close, purge"
bash tests/package/run.sh build/release
