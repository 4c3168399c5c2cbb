#!/usr/bin/env bash
# The ARM64 stage: cross-compiles the Qt-free core (parallel, analysis, chart model) and its
# GoogleTest suites for aarch64, runs them under qemu-aarch64, and checks that the step
# reports of the example files and of the generated data sets are byte-identical to those of
# an x86-64 build. Self-contained: installs its packages and builds its own reference.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
packages=(g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 libfast-float-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  dpkg --print-foreign-architectures | grep -qx arm64 || "${sudo_cmd[@]}" dpkg --add-architecture arm64
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

core=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVIK_CORE_ONLY=ON -DMORVIK_BUILD_TESTS=ON)
cmake -S . -B build/arm64 "${core[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake >/dev/null
cmake --build build/arm64 -j "$jobs"
cmake -S . -B build/arm64-reference "${core[@]}" >/dev/null
cmake --build build/arm64-reference -j "$jobs" --target print_step_reports

# qemu-user reserves the guest's address space up front, so the tests that limit it skip.
MORVIK_UNDER_EMULATOR=1 ctest --test-dir build/arm64 --output-on-failure --no-tests=error -j "$jobs"

reports() {
  "$@" examples/*.txt
  "$@" --generated 1000
}
reports build/arm64-reference/tests/analysis/print_step_reports >build/arm64/reports-x86-64.txt
reports qemu-aarch64 -L /usr/aarch64-linux-gnu build/arm64/tests/analysis/print_step_reports \
  >build/arm64/reports-aarch64.txt
cmp build/arm64/reports-x86-64.txt build/arm64/reports-aarch64.txt
echo "aarch64 step reports identical to x86-64 ($(wc -l <build/arm64/reports-aarch64.txt) lines)"
