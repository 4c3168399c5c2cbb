#include "analysis/animation_frames.h"

#include <array>
#include <new>

#include "analysis/projection.h"
#include "parallel/two_parts.h"

namespace morvik {
namespace {

// position(i) for every index i, into xs and ys at i. With Bounds, also the bounds of what was
// written: each half keeps its own, merged in index order.
template <bool Bounds, class Position>
RunningBounds FillFrame(std::size_t n, std::span<double> xs, std::span<double> ys,
                        const Position& position) {
    std::array<RunningBounds, 2> halves;
    RunInTwoParts(n >= kTwoPartsMinimum, [&](int part) {
        RunningBounds bounds;
        for (std::size_t i = PartBegin(n, part), end = PartEnd(n, part); i < end; ++i) {
            const DataVector at = position(i);
            xs[i] = at.X;
            ys[i] = at.Y;
            if constexpr (Bounds) bounds.Add(at.X, at.Y);
        }
        halves[static_cast<std::size_t>(part)] = bounds;
    });
    halves[0].Merge(halves[1]);
    return halves[0];
}

}  // namespace

void ProjectionFrame(Eigenvector pc, std::span<const DataVector> zeroMean, int frame,
                     std::span<double> xs, std::span<double> ys) {
    const Extended f = FrameFraction(frame);
    FillFrame<false>(zeroMean.size(), xs, ys, [pc, f, zeroMean](std::size_t i) {
        const DataVector z = zeroMean[i];
        return PositionAtFraction(z, ProjectionPath(z, ProjectionPoint(pc, NewValue(pc, z))), f);
    });
}

bool ProjectionPaths::TryCompute(Eigenvector pc, std::span<const DataVector> zeroMean) {
    try {
        paths_.resize(zeroMean.size());
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    ForEachHalf(zeroMean.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const DataVector z = zeroMean[i];
            paths_[i] = ProjectionPath(z, ProjectionPoint(pc, NewValue(pc, z)));
        }
    });
    return true;
}

void ProjectionPaths::Release() {
    std::vector<DataVector>().swap(paths_);
}

void ProjectionFrame(std::span<const DataVector> paths, std::span<const DataVector> zeroMean,
                     int frame, std::span<double> xs, std::span<double> ys) {
    const Extended f = FrameFraction(frame);
    FillFrame<false>(zeroMean.size(), xs, ys, [paths, zeroMean, f](std::size_t i) {
        return PositionAtFraction(zeroMean[i], paths[i], f);
    });
}

RunningBounds RotationFrame(Eigenvector pc, std::span<const DataVector> zeroMean,
                            const Rotation& rotation, std::span<double> xs, std::span<double> ys) {
    return FillFrame<true>(zeroMean.size(), xs, ys, [pc, &rotation, zeroMean](std::size_t i) {
        return RotatedPoint(rotation, NewValue(pc, zeroMean[i]));
    });
}

RunningBounds NewDataSetFrame(Eigenvector pc, std::span<const DataVector> zeroMean,
                              std::span<double> xs, std::span<double> ys) {
    return FillFrame<true>(zeroMean.size(), xs, ys, [pc, zeroMean](std::size_t i) {
        return DataVector{NewValue(pc, zeroMean[i]), 0.0};
    });
}

}  // namespace morvik
