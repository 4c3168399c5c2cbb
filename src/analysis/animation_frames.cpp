#include "analysis/animation_frames.h"

#include "analysis/projection.h"
#include "parallel/two_parts.h"

namespace morvik {
namespace {

// position(z) for every vector z, into xs and ys at its index.
template <class Position>
void FillFrame(std::span<const DataVector> zeroMean, std::span<double> xs, std::span<double> ys,
               const Position& position) {
    ForEachHalf(zeroMean.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const DataVector at = position(zeroMean[i]);
            xs[i] = at.X;
            ys[i] = at.Y;
        }
    });
}

}  // namespace

void ProjectionFrame(Eigenvector pc, std::span<const DataVector> zeroMean, int frame,
                     std::span<double> xs, std::span<double> ys) {
    FillFrame(zeroMean, xs, ys, [pc, frame](DataVector z) {
        return AnimationPosition(z, ProjectionPoint(pc, NewValue(pc, z)), frame);
    });
}

void RotationFrame(Eigenvector pc, std::span<const DataVector> zeroMean, const Rotation& rotation,
                   std::span<double> xs, std::span<double> ys) {
    FillFrame(zeroMean, xs, ys,
              [pc, &rotation](DataVector z) { return RotatedPoint(rotation, NewValue(pc, z)); });
}

void NewDataSetFrame(Eigenvector pc, std::span<const DataVector> zeroMean, std::span<double> xs,
                     std::span<double> ys) {
    FillFrame(zeroMean, xs, ys, [pc](DataVector z) { return DataVector{NewValue(pc, z), 0.0}; });
}

}  // namespace morvik
