#include "analysis/animation_frames.h"

#include <algorithm>
#include <array>
#include <limits>

#include "analysis/huge_pages.h"
#include "analysis/projection.h"
#include "parallel/two_parts.h"

namespace morvik {
namespace {

// A PositionSink takes a frame's positions in blocks of this many points: small enough that a
// block just written is still in the core's cache when the sink reads it.
constexpr std::size_t kPositionSinkBlock = 2048;

// The way of z in the step 5 animation: to its projection onto pc.
DataVector PathToProjection(Eigenvector pc, DataVector z) {
    return ProjectionPath(z, ProjectionPoint(pc, NewValue(pc, z)));
}

// position(i) for every index i, into xs and ys at i. With Bounds, also the bounds of what was
// written: each half keeps its own, merged in index order. With a sink, each block is handed
// to it once written, in the order PositionSink sets out. The points of a block are written
// from its end too: the processor, which fetches memory ahead in the direction it is read,
// then fetches the next block's values while the sink takes this one.
template <bool Bounds, class Position>
RunningBounds FillFrame(std::size_t n, std::span<double> xs, std::span<double> ys,
                        const Position& position, PositionSink* sink = nullptr) {
    std::array<RunningBounds, 2> halves;
    const auto write = [&](std::size_t i) {
        const DataVector at = position(i);
        xs[i] = at.X;
        ys[i] = at.Y;
        return at;
    };
    RunInTwoParts(n >= kTwoPartsMinimum, [&](int part) {
        const std::size_t begin = PartBegin(n, part), end = PartEnd(n, part);
        if constexpr (!Bounds) {
            if (sink) {
                for (std::size_t blockEnd = end; blockEnd > begin;) {
                    const std::size_t first =
                        blockEnd - std::min(kPositionSinkBlock, blockEnd - begin);
                    for (std::size_t i = blockEnd; i-- > first;) write(i);
                    const std::size_t count = blockEnd - first;
                    sink->Take(part, first, xs.subspan(first, count), ys.subspan(first, count));
                    blockEnd = first;
                }
                return;
            }
        }
        RunningBounds bounds;
        for (std::size_t i = begin; i < end; ++i) {
            const DataVector at = write(i);
            if constexpr (Bounds) bounds.Add(at.X, at.Y);
        }
        halves[static_cast<std::size_t>(part)] = bounds;
    });
    halves[0].Merge(halves[1]);
    return halves[0];
}

}  // namespace

template <class Value>
template <class Compute>
bool KeptPerVector<Value>::TryComputeEach(std::size_t n, const Compute& value) {
    Release();
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(Value)) return false;
    // Huge pages when it is large: far fewer faults, and every frame reads it again. (Kept in
    // small pages, step 5's paths made the mean frame at 10M vectors 2-7 ms slower.)
    values_.reset(static_cast<Value*>(TryAllocateLarge(n * sizeof(Value))));
    if (!values_) return false;
    size_ = n;
    Value* const values = values_.get();
    ForEachHalf(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) values[i] = value(i);
    });
    return true;
}

void ProjectionFrame(Eigenvector pc, std::span<const DataVector> zeroMean, int frame,
                     std::span<double> xs, std::span<double> ys, PositionSink* sink) {
    const Extended f = FrameFraction(frame);
    FillFrame<false>(
        zeroMean.size(), xs, ys,
        [pc, f, zeroMean](std::size_t i) {
            const DataVector z = zeroMean[i];
            return PositionAtFraction(z, PathToProjection(pc, z), f);
        },
        sink);
}

bool ProjectionPaths::TryCompute(Eigenvector pc, std::span<const DataVector> zeroMean) {
    return TryComputeEach(zeroMean.size(), [pc, zeroMean](std::size_t i) {
        return PathToProjection(pc, zeroMean[i]);
    });
}

void ProjectionFrame(std::span<const DataVector> paths, std::span<const DataVector> zeroMean,
                     int frame, std::span<double> xs, std::span<double> ys, PositionSink* sink) {
    const Extended f = FrameFraction(frame);
    FillFrame<false>(
        zeroMean.size(), xs, ys,
        [paths, zeroMean, f](std::size_t i) {
            return PositionAtFraction(zeroMean[i], paths[i], f);
        },
        sink);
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

bool NewValues::TryCompute(Eigenvector pc, std::span<const DataVector> zeroMean) {
    return TryComputeEach(zeroMean.size(),
                          [pc, zeroMean](std::size_t i) { return NewValue(pc, zeroMean[i]); });
}

RunningBounds RotationFrame(std::span<const double> newValues, const Rotation& rotation,
                            std::span<double> xs, std::span<double> ys) {
    return FillFrame<true>(newValues.size(), xs, ys, [&rotation, newValues](std::size_t i) {
        return RotatedPoint(rotation, newValues[i]);
    });
}

RunningBounds NewDataSetFrame(std::span<const double> newValues, std::span<double> xs,
                              std::span<double> ys) {
    return FillFrame<true>(newValues.size(), xs, ys, [newValues](std::size_t i) {
        return DataVector{newValues[i], 0.0};
    });
}

}  // namespace morvik
