#include "chart/model/point_survey.h"

#include "parallel/two_parts.h"

namespace morvik::chart {

void PointsSurvey::Merge(const PointsSurvey& later) {
    count += later.count;
    x.Merge(later.x);
    bounds.Merge(later.bounds);
    positiveZeroY |= later.positiveZeroY;
    negativeZeroY |= later.negativeZeroY;
}

std::optional<RunningBounds> PointsSurvey::SortedBounds() const {
    const bool bothZeros = positiveZeroY && negativeZeroY;
    if (bothZeros && (bounds.minY == 0 || bounds.maxY == 0)) return std::nullopt;
    return bounds;
}

PointsSurvey SurveyPoints(std::span<const DataVector> points) {
    // The halves taken as a reading in two parts takes them.
    const std::size_t n = points.size();
    ReadingSurvey survey;
    RunInTwoParts(n >= kTwoPartsMinimum, [&](int part) {
        survey.Take(part,
                    points.subspan(PartBegin(n, part), PartEnd(n, part) - PartBegin(n, part)));
    });
    return survey.Result();
}

void ReadingSurvey::Start(int) {
    parts_ = {};
}

void ReadingSurvey::Take(int part, std::span<const DataVector> block) {
    // On a copy: the two parts' surveys are taken on two threads at once, and the copy keeps
    // the loop's writes off the memory the other thread may share a cache line with.
    PointsSurvey survey = parts_[static_cast<std::size_t>(part)];
    for (const DataVector v : block) survey.Take(v);
    parts_[static_cast<std::size_t>(part)] = survey;
}

void ReadingSurvey::Discard(int part) {
    parts_[static_cast<std::size_t>(part)] = {};
}

PointsSurvey ReadingSurvey::Result() const {
    PointsSurvey all = parts_[0];
    all.Merge(parts_[1]);
    return all;
}

}  // namespace morvik::chart
