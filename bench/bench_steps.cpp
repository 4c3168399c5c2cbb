// Speed of the arithmetic of steps 2 to 6 on large data sets: steps 2-4 together on 10M
// vectors, and the per-frame point math of the step 5 and step 6 animations on 1M vectors;
// then the floors of this machine that the frames and the opening are measured against.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <span>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "analysis/animation_frames.h"
#include "analysis/animation_timing.h"
#include "analysis/eigen.h"
#include "analysis/huge_pages.h"
#include "analysis/mean_covariance.h"
#include "analysis/projection.h"
#include "analysis/rotation.h"
#include "analysis/step_reports.h"
#include "analysis/vectors.h"
#include "parallel/two_parts.h"

namespace morvik {
namespace {

// Correlated data so that every step takes its usual branch (D > 0, two eigenvectors).
TVectors MakeData(std::uint32_t count) {
    TVectors vectors;
    if (!vectors.TryAllocate(count)) return vectors;
    std::mt19937_64 random(42);
    std::normal_distribution<double> normal(0, 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double a = normal(random) * 3 + 10;
        vectors[i] = {a, 0.5 * a + normal(random) - 4};
    }
    return vectors;
}

void BM_Steps2To4(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const TVectors vectors = MakeData(count);
    TVectors zeroMean;
    if (vectors.Size() != count || !zeroMean.TryAllocate(count)) {
        state.SkipWithError("out of memory");
        return;
    }
    for (auto _ : state) {
        const DimensionMeans means = SubtractMeans(vectors, count, zeroMean);
        benchmark::DoNotOptimize(SubtractMeanReport(means, zeroMean, count));
        const CovarianceMatrix m = ComputeCovarianceMatrix(zeroMean, count);
        benchmark::DoNotOptimize(CovarianceReport(m));
        benchmark::DoNotOptimize(EigenvectorsReport(AnalyseEigenvectors(m)));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Steps2To4)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_SubtractMeans(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const TVectors vectors = MakeData(count);
    TVectors zeroMean;
    if (vectors.Size() != count || !zeroMean.TryAllocate(count)) {
        state.SkipWithError("out of memory");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(SubtractMeans(vectors, count, zeroMean));
}
BENCHMARK(BM_SubtractMeans)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_ComputeCovarianceMatrix(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const TVectors vectors = MakeData(count);
    TVectors zeroMean;
    if (vectors.Size() != count || !zeroMean.TryAllocate(count)) {
        state.SkipWithError("out of memory");
        return;
    }
    SubtractMeans(vectors, count, zeroMean);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeCovarianceMatrix(zeroMean, count));
}
BENCHMARK(BM_ComputeCovarianceMatrix)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

const Eigenvector kPC{0x1.c9f25c5bfedd9p-1, 0x1.c9f25c5bfedd9p-2};

// Animation frames of the vectors, one frame(vectors, k, xs, ys) for k = 1, 2, ... an iteration,
// after prepare(vectors) once, untimed (false: out of memory).
template <class Frame, class Prepare>
void RunFrames(benchmark::State& state, Frame frame, Prepare prepare) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const TVectors zeroMean = MakeData(count);
    const std::span<const DataVector> vectors(zeroMean.begin(), zeroMean.Size());
    if (zeroMean.Size() != count || !prepare(vectors)) {
        state.SkipWithError("out of memory");
        return;
    }
    std::vector<double> xs(count), ys(count);
    int k = 0;
    for (auto _ : state) {
        frame(vectors, ++k, xs, ys);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

template <class Frame>
void RunFrames(benchmark::State& state, Frame frame) {
    RunFrames(state, frame, [](std::span<const DataVector>) { return true; });
}

int ProjectionFrameNumber(int k) {
    return (k - 1) % kProjectionTiming.frames + 1;
}

// One frame of the step 5 animation: t, p and the interpolated position of every point, on two
// threads, computed anew in each frame.
void BM_ProjectionAnimationFrame(benchmark::State& state) {
    RunFrames(state, [](std::span<const DataVector> vectors, int k, std::span<double> xs,
                        std::span<double> ys) {
        ProjectionFrame(kPC, vectors, ProjectionFrameNumber(k), xs, ys);
    });
}
BENCHMARK(BM_ProjectionAnimationFrame)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

// Baseline of BM_ProjectionAnimationFrame: the same frame, the plain loop on one thread.
void BM_ProjectionAnimationFrameBaseline(benchmark::State& state) {
    RunFrames(state, [](std::span<const DataVector> vectors, int k, std::span<double> xs,
                        std::span<double> ys) {
        const Extended f = FrameFraction(ProjectionFrameNumber(k));
        for (std::size_t i = 0; i < vectors.size(); ++i) {
            const DataVector z = vectors[i];
            const DataVector path = ProjectionPath(z, ProjectionPoint(kPC, NewValue(kPC, z)));
            const DataVector at = PositionAtFraction(z, path, f);
            xs[i] = at.X;
            ys[i] = at.Y;
        }
    });
}
BENCHMARK(BM_ProjectionAnimationFrameBaseline)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same frame from the paths p - z computed once for all frames, as the main window computes
// it (BM_ProjectionAnimationFrame is its baseline).
void BM_ProjectionAnimationFrameFromPaths(benchmark::State& state) {
    ProjectionPaths paths;
    RunFrames(
        state,
        [&paths](std::span<const DataVector> vectors, int k, std::span<double> xs,
                 std::span<double> ys) {
            ProjectionFrame(paths.Paths(), vectors, ProjectionFrameNumber(k), xs, ys);
        },
        [&paths](std::span<const DataVector> vectors) { return paths.TryCompute(kPC, vectors); });
}
BENCHMARK(BM_ProjectionAnimationFrameFromPaths)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

// One frame of the step 6 rotation: t and the rotated point of every point, with their bounds.
void BM_RotationFrame(benchmark::State& state) {
    double angle = StartAngle(kPC);
    RunFrames(state, [&angle](std::span<const DataVector> vectors, int, std::span<double> xs,
                              std::span<double> ys) {
        angle = NextAngle(angle);
        benchmark::DoNotOptimize(RotationFrame(kPC, vectors, RotationFor(angle), xs, ys));
    });
}
BENCHMARK(BM_RotationFrame)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// The same frame from the new values computed once for all frames, as the main window computes
// it (BM_RotationFrame is its baseline).
void BM_RotationFrameFromNewValues(benchmark::State& state) {
    NewValues newValues;
    double angle = StartAngle(kPC);
    RunFrames(
        state,
        [&](std::span<const DataVector>, int, std::span<double> xs, std::span<double> ys) {
            angle = NextAngle(angle);
            benchmark::DoNotOptimize(RotationFrame(newValues.Values(), RotationFor(angle), xs, ys));
        },
        [&newValues](std::span<const DataVector> vectors) {
            return newValues.TryCompute(kPC, vectors);
        });
}
BENCHMARK(BM_RotationFrameFromNewValues)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

// Baseline of BM_RotationFrame: the frame without its bounds, then the separate pass over the
// points that the automatic axes took before.
void BM_RotationFrameAndBoundsPassBaseline(benchmark::State& state) {
    double angle = StartAngle(kPC);
    RunFrames(state, [&angle](std::span<const DataVector> vectors, int, std::span<double> xs,
                              std::span<double> ys) {
        angle = NextAngle(angle);
        const Rotation rotation = RotationFor(angle);
        ForEachHalf(vectors.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const DataVector at = RotatedPoint(rotation, NewValue(kPC, vectors[i]));
                xs[i] = at.X;
                ys[i] = at.Y;
            }
        });
        RunningBounds bounds;
        bounds.Add(xs, ys);
        benchmark::DoNotOptimize(bounds);
    });
}
BENCHMARK(BM_RotationFrameAndBoundsPassBaseline)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

// The floor the frames are measured against: summing a 256 MB array of doubles, on one thread
// (argument 1) or split over two (argument 2), as fast as memory delivers it.
void BM_ReadSumFloor(benchmark::State& state) {
    std::vector<double> values(std::size_t{256} << 17, 1.0);
    const bool twoThreads = state.range(0) == 2;
    for (auto _ : state) {
        std::array<double, 2> sums{};
        RunInTwoParts(twoThreads, [&](int part) {
            const std::size_t n = values.size();
            const std::size_t begin = twoThreads ? PartBegin(n, part) : (part == 0 ? 0 : n);
            const std::size_t end = twoThreads ? PartEnd(n, part) : n;
            // Four running sums, so the additions keep up with memory.
            std::array<double, 4> sum{};
            for (std::size_t i = begin; i + 4 <= end; i += 4)
                for (std::size_t k = 0; k < 4; ++k) sum[k] += values[i + k];
            sums[static_cast<std::size_t>(part)] = sum[0] + sum[1] + sum[2] + sum[3];
        });
        benchmark::DoNotOptimize(sums);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(values.size() * sizeof(double)));
}
BENCHMARK(BM_ReadSumFloor)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

#if defined(__linux__)
// What memory taken fresh from the system costs: the 320 MB a ten-million-line opening fills
// (its data vectors and Series1), mapped, touched once a page and unmapped, in small pages
// (first argument 0) or huge pages (1), right after the last round gave its memory back (second
// argument 0) or a second later (1000). A host that takes freed memory back from a virtual
// machine charges for handing it over again, and the second case shows that price.
void BM_FirstTouchFloor(benchmark::State& state) {
    constexpr std::size_t kBytes = std::size_t{320} << 20;
    const bool huge = state.range(0) == 1;
    const auto rest = std::chrono::milliseconds(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(rest);
        state.ResumeTiming();
        // A huge-page boundary to start from: the mapping has one huge page more.
        const std::size_t mapped = kBytes + kHugePageBytes;
        void* block =
            mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            state.SkipWithError("no memory");
            break;
        }
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        auto* bytes = reinterpret_cast<volatile char*>((address + kHugePageBytes - 1) &
                                                       ~(kHugePageBytes - 1));
        madvise(const_cast<char*>(bytes), kBytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
        for (std::size_t i = 0; i < kBytes; i += 4096) bytes[i] = 1;
        munmap(block, mapped);
    }
    state.counters["per_MB"] = benchmark::Counter(
        static_cast<double>(kBytes >> 20) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstTouchFloor)
    ->ArgsProduct({{0, 1}, {0, 1000}})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace morvik

BENCHMARK_MAIN();
