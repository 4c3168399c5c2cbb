/*
 * Holds the trimmed spans and writes frames, using paths computed once when the constructor could
 * keep them, or else recomputing them from the component.
 */
#include "analysis/projection_animation.h"

#include <algorithm>

namespace morvik {

ProjectionAnimation::ProjectionAnimation(Eigenvector pc, std::span<const DataVector> zeroMean,
                                         std::span<double> xs, std::span<double> ys)
    : pc_(pc) {
    // Sizes 5, 7 and 6 give n = 5, so every frame indexes all three spans within bounds.
    const std::size_t n = std::min({zeroMean.size(), xs.size(), ys.size()});
    zeroMean_ = zeroMean.first(n);
    xs_ = xs.first(n);
    ys_ = ys.first(n);
    keepsPaths_ = paths_.TryCompute(pc_, zeroMean_);
}

void ProjectionAnimation::WriteFrame(int frame, PositionSink* sink) const {
    if (keepsPaths_)
        ProjectionFrame(paths_.Paths(), zeroMean_, frame, xs_, ys_, sink);
    else
        ProjectionFrame(pc_, zeroMean_, frame, xs_, ys_, sink);
}

}  // namespace morvik
