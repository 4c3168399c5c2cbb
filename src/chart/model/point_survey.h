#pragma once
// What a series learns of data vectors before it takes them as points: the order of their X
// values and their bounds. Gathered by the reader of a data file as it stores the vectors (a
// VectorSink), or in a pass of its own.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "analysis/cpu_features.h"
#include "analysis/running_bounds.h"
#include "analysis/vector_sink.h"
#include "analysis/vectors.h"
#include "chart/model/stable_order.h"

namespace morvik::chart {

struct PointsSurvey {
    std::size_t count = 0;
    XOrderSurvey x;
    RunningBounds bounds;  // in the vectors' order
    bool positiveZeroY = false, negativeZeroY = false;

    void Take(DataVector v) {
        ++count;
        x.Take(v.X);
        bounds.Add(v.X, v.Y);
        // Which zeros Y holds decides whether the bounds survive the sort (SortedBounds).
        if (v.Y == 0) (std::signbit(v.Y) ? negativeZeroY : positiveZeroY) = true;
    }
    // Takes the survey of the vectors that follow these.
    void Merge(const PointsSurvey& later);
    // The bounds of the points once sorted by X, as one pass over them in their new order
    // gives them, where these bounds tell it. The values of the bounds do not depend on the
    // order; only which of +0 and -0 a bound holds (the first one met) may. X values that are
    // equal keep their order in the sort, so the X bounds stay; a Y bound that is zero is the
    // same zero in any order unless Y holds both zeros: then nothing.
    std::optional<RunningBounds> SortedBounds() const;
};

// Surveys points on two threads when there are many.
PointsSurvey SurveyPoints(std::span<const DataVector> points);

// The survey of a reading, taken as a sink from the reader's threads.
class ReadingSurvey final : public VectorSink {
  public:
    void Start(int parts) override;
    void Take(int part, std::span<const DataVector> block) override;
    void Discard(int part) override;
    // The survey of every vector taken, in file order.
    PointsSurvey Result() const;

  private:
    std::array<PointsSurvey, 2> parts_;
    bool wide_ = cpu::HasAvx512();  // eight vectors at a time where the block allows it
};

}  // namespace morvik::chart
