#pragma once
// Step 6's animation: the projection points turn about the origin, one degree a frame, until
// the principal component lies on the X axis, and then each takes its new value on the X axis.

#include <optional>
#include <span>

#include "analysis/animation_frames.h"
#include "analysis/eigen.h"
#include "analysis/running_bounds.h"
#include "analysis/vectors.h"

namespace morvik {

class RotationAnimation {
  public:
    // Point j of xs and ys shows vector j of zeroMean; the frames write the points that have a
    // vector (the first min(sizes)). The new values, the same in every frame, are computed
    // here once when there is memory for them (held until the animation goes); without it,
    // every frame computes them anew, with the same bits.
    RotationAnimation(Eigenvector pc, std::span<const DataVector> zeroMean, std::span<double> xs,
                      std::span<double> ys);
    RotationAnimation(const RotationAnimation&) = delete;
    RotationAnimation& operator=(const RotationAnimation&) = delete;

    // One frame per whole degree of the principal component's angle (FrameCount).
    unsigned Frames() const { return frames_; }
    // Whether the new values were computed once (false: memory was short).
    bool KeepsNewValues() const { return keepsNewValues_; }

    // Each returns the bounds of all of xs and ys as one pass in index order gives them, or
    // nothing when the frame did not write all of them.
    // The next of the Frames() frames: the angle one degree closer to 0 (NextAngle), every
    // point turned by it.
    std::optional<RunningBounds> WriteNextFrame();
    // The end, after the last frame: every point on the X axis at its new value.
    std::optional<RunningBounds> WriteFinalPositions() const;

  private:
    std::optional<RunningBounds> BoundsOfAll(const RunningBounds& written) const;

    Eigenvector pc_;
    std::span<const DataVector> zeroMean_;
    std::span<double> xs_, ys_;
    bool writesAll_ = false;
    double angle_ = 0;
    unsigned frames_ = 0;
    NewValues newValues_;
    bool keepsNewValues_ = false;
};

}  // namespace morvik
