#pragma once
// Step 5's animation: every data point moves along a straight path from its zero-mean vector
// onto its projection onto the principal component, in kProjectionTiming.frames frames.

#include <span>

#include "analysis/animation_frames.h"
#include "analysis/animation_timing.h"
#include "analysis/eigen.h"
#include "analysis/position_sink.h"
#include "analysis/vectors.h"

namespace morvik {

class ProjectionAnimation {
  public:
    // Point i of xs and ys shows vector i of zeroMean; the frames write the points that have a
    // vector (the first min(sizes)). The paths, the same in every frame, are computed here
    // once when there is memory for them (held until the animation goes); without it, every
    // frame computes them anew, with the same bits.
    ProjectionAnimation(Eigenvector pc, std::span<const DataVector> zeroMean, std::span<double> xs,
                        std::span<double> ys);
    ProjectionAnimation(const ProjectionAnimation&) = delete;
    ProjectionAnimation& operator=(const ProjectionAnimation&) = delete;

    static constexpr int Frames() { return kProjectionTiming.frames; }
    // Whether the paths were computed once (false: memory was short).
    bool KeepsPaths() const { return keepsPaths_; }

    // Writes frame k (1..Frames()): each point k/Frames() of its way, on the projection in the
    // last. A sink, if given, takes the positions as they are written (PositionSink).
    void WriteFrame(int frame, PositionSink* sink = nullptr) const;
    // Frame k as the chart's ChartWidget::WriteFrame takes it: a function of the sink alone.
    auto Frame(int frame) const {
        return [this, frame](PositionSink* sink) { WriteFrame(frame, sink); };
    }

  private:
    Eigenvector pc_;
    std::span<const DataVector> zeroMean_;
    std::span<double> xs_, ys_;
    ProjectionPaths paths_;
    bool keepsPaths_ = false;
};

}  // namespace morvik
