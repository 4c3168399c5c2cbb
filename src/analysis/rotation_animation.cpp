/*
 * The constructor trims the spans to their common length. Each WriteNextFrame steps the angle
 * toward zero and rewrites every point, and WriteFinalPositions places the points on the X axis.
 * Both use the new values kept once, or else recompute them from pc_ and zeroMean_.
 */
#include "analysis/rotation_animation.h"

#include <algorithm>

#include "analysis/rotation.h"

namespace morvik {

RotationAnimation::RotationAnimation(Eigenvector pc, std::span<const DataVector> zeroMean,
                                     std::span<double> xs, std::span<double> ys)
    : pc_(pc), angle_(StartAngle(pc)), frames_(FrameCount(angle_)) {
    const std::size_t n = std::min({zeroMean.size(), xs.size(), ys.size()});
    // False when zeroMean is shorter than xs or ys: some points stay unwritten, so no bounds are
    // returned.
    writesAll_ = n == xs.size() && n == ys.size();
    zeroMean_ = zeroMean.first(n);
    xs_ = xs.first(n);
    ys_ = ys.first(n);
    keepsNewValues_ = newValues_.TryCompute(pc_, zeroMean_);
}

std::optional<RunningBounds> RotationAnimation::WriteNextFrame() {
    // The angle is stepped first, so frame one already turns one degree toward zero.
    angle_ = NextAngle(angle_);
    const Rotation rotation = RotationFor(angle_);
    return BoundsOfAll(keepsNewValues_ ? RotationFrame(newValues_.Values(), rotation, xs_, ys_)
                                       : RotationFrame(pc_, zeroMean_, rotation, xs_, ys_));
}

std::optional<RunningBounds> RotationAnimation::WriteFinalPositions() const {
    return BoundsOfAll(keepsNewValues_ ? NewDataSetFrame(newValues_.Values(), xs_, ys_)
                                       : NewDataSetFrame(pc_, zeroMean_, xs_, ys_));
}

std::optional<RunningBounds> RotationAnimation::BoundsOfAll(const RunningBounds& written) const {
    if (!writesAll_) return std::nullopt;
    return written;
}

}  // namespace morvik
