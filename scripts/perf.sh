#!/usr/bin/env bash
# The measurements behind docs/performance.md, outside CI: a release build, the benchmarks,
# the whole walk at 100k, 1M and 10M vectors, and a ten-minute fuzz run of the reader.
# Takes about half an hour and needs about 3 GB of free disk space in /tmp.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# numpy.loadtxt is timed beside the reader and the opening, for scale (not needed by CI).
bash scripts/install-packages.sh python3-numpy
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
for bench in bench_reader bench_chart bench_steps; do
  build/release/bench/$bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
done
build/release/bench/bench_walk 100000 1000000 10000000
build/release/bench/bench_open 1000000 10000000
# The cost of the portable extended type: each operation beside x87, then steps 2-4 and the
# animation frames with the portable type forced (compare with bench_steps above).
build/release/bench/bench_extended
cmake -S . -B build/forced -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVIK_PORTABLE_EXTENDED=ON >/dev/null
cmake --build build/forced -j "$(nproc)" --target bench_steps
build/forced/bench/bench_steps --benchmark_filter='Steps2To4|Frame' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVIK_BUILD_FUZZ=ON -DMORVIK_CORE_ONLY=ON -DMORVIK_BUILD_TESTS=OFF -DMORVIK_BUILD_BENCH=OFF \
  >/dev/null
cmake --build build/fuzz --target fuzz_data_reader
bash fuzz/run.sh build/fuzz 600
