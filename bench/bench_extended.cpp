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

// The fused forms of the frames: a product, a sum and a sum of two products, rounded to
// extended and then to double in one step (for long double, the operations they replace).
struct Native {
    static double ProductToDouble(long double x, double y) { return static_cast<double>(x * y); }
    static double SumToDouble(double x, double y) {
        return static_cast<double>(static_cast<long double>(x) + y);
    }
    static double SumOfProductsToDouble(double a, double b, double c, double d) {
        return static_cast<double>(static_cast<long double>(a) * b +
                                   static_cast<long double>(c) * d);
    }
};
template <class Operation>
void RunFused(benchmark::State& state, Operation operation) {
    const std::vector<double> a = Operands(1), b = Operands(2);
    std::vector<double> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) out[i] = operation(a[i], b[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
template <class Fused>
void BM_ProductToDouble(benchmark::State& state) {
    RunFused(state, [](double x, double y) { return Fused::ProductToDouble(x, y); });
}
template <class Fused>
void BM_SumToDouble(benchmark::State& state) {
    RunFused(state, [](double x, double y) { return Fused::SumToDouble(x, y); });
}
// x y + y (-3/4 x), as a new value sums two products of similar size and either sign.
template <class Fused>
void BM_SumOfProductsToDouble(benchmark::State& state) {
    RunFused(state,
             [](double x, double y) { return Fused::SumOfProductsToDouble(x, y, y, -0.75 * x); });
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
BENCHMARK(BM_ProductToDouble<Native>);
BENCHMARK(BM_ProductToDouble<PortableExtended>);
BENCHMARK(BM_SumToDouble<Native>);
BENCHMARK(BM_SumToDouble<PortableExtended>);
BENCHMARK(BM_SumOfProductsToDouble<Native>);
BENCHMARK(BM_SumOfProductsToDouble<PortableExtended>);

}  // namespace
}  // namespace morvik

BENCHMARK_MAIN();
