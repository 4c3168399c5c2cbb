// The portable extended type beside the native x87 long double, operation by operation, on
// arrays of doubles the way the steps use them (operands widened from double, results
// rounded back to double).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "analysis/portable_extended.h"

namespace morvik {
namespace {

constexpr std::size_t kCount = 4096;

std::vector<double> Operands(unsigned seed) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(0, 1e3);
    std::vector<double> v(kCount);
    for (double& x : v) x = normal(random);
    return v;
}

template <class Extended, class Operation>
void Run(benchmark::State& state, Operation operation) {
    const std::vector<double> a = Operands(1), b = Operands(2);
    std::vector<double> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            out[i] = static_cast<double>(operation(Extended(a[i]), Extended(b[i])));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

template <class Extended>
void BM_Add(benchmark::State& state) {
    Run<Extended>(state, [](Extended x, Extended y) { return x + y; });
}
template <class Extended>
void BM_Multiply(benchmark::State& state) {
    Run<Extended>(state, [](Extended x, Extended y) { return x * y; });
}
template <class Extended>
void BM_Divide(benchmark::State& state) {
    Run<Extended>(state, [](Extended x, Extended y) { return x / y; });
}
template <class Extended>
void BM_SquareRoot(benchmark::State& state) {
    Run<Extended>(state, [](Extended x, Extended y) {
        using std::sqrt;
        return sqrt(x * x + y * y);
    });
}
// The point arithmetic of one animation frame: a product, a difference and a sum.
template <class Extended>
void BM_FramePoint(benchmark::State& state) {
    Run<Extended>(state, [](Extended x, Extended y) { return x + (y - x) * Extended(0.25); });
}

BENCHMARK(BM_Add<long double>);
BENCHMARK(BM_Add<PortableExtended>);
BENCHMARK(BM_Multiply<long double>);
BENCHMARK(BM_Multiply<PortableExtended>);
BENCHMARK(BM_Divide<long double>);
BENCHMARK(BM_Divide<PortableExtended>);
BENCHMARK(BM_SquareRoot<long double>);
BENCHMARK(BM_SquareRoot<PortableExtended>);
BENCHMARK(BM_FramePoint<long double>);
BENCHMARK(BM_FramePoint<PortableExtended>);

}  // namespace
}  // namespace morvik

BENCHMARK_MAIN();
