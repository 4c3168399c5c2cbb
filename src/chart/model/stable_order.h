#pragma once
// Stable sorting of points by ascending X: equal X values keep their order.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "analysis/vectors.h"
#include "chart/model/point_source.h"

namespace morvik::chart {

// Maps x to an unsigned key of the same order (NaN excluded). -0 + 0 is +0, so both zeros get
// one key and stay in their order.
inline std::uint64_t OrderedKey(double x) {
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x + 0.0);
    const auto negative = static_cast<std::uint64_t>(static_cast<std::int64_t>(bits) >> 63);
    return bits ^ (negative | kSign);
}

// What the sort needs to know of the X values before it starts, gathered one X at a time in
// index order; parts of a sequence surveyed separately merge in index order.
struct XOrderSurvey {
    std::uint64_t lowestKey = ~std::uint64_t{0}, highestKey = 0;  // of the X other than NaN
    bool negativeZero = false;
    bool nan = false;
    bool ascending = true;                                     // of the X other than NaN
    double firstX = std::numeric_limits<double>::quiet_NaN();  // the first and last X other
    double lastX = std::numeric_limits<double>::quiet_NaN();   // than NaN

    void Take(double x) {
        if (x != x) {
            nan = true;
            return;
        }
        const std::uint64_t key = OrderedKey(x);
        if (key < lowestKey) lowestKey = key;
        if (key > highestKey) highestKey = key;
        negativeZero |= std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(-0.0);
        if (firstX != firstX) firstX = x;
        ascending &= !(x < lastX);
        lastX = x;
    }
    void Merge(const XOrderSurvey& later) {
        if (later.lowestKey < lowestKey) lowestKey = later.lowestKey;
        if (later.highestKey > highestKey) highestKey = later.highestKey;
        negativeZero |= later.negativeZero;
        nan |= later.nan;
        ascending = ascending && later.ascending && !(later.firstX < lastX);
        if (firstX != firstX) firstX = later.firstX;
        if (later.lastX == later.lastX) lastX = later.lastX;
    }
};

// Sorts the points (x[i], y[i]) by x, keeping points with equal x in their order. x must not
// hold NaN; -0 and +0 are equal, as they are for the comparisons that place a point. The spans
// must have the same size.
void StableSortByX(std::span<double> x, std::span<double> y);
// The same for arrows: each start point moves together with its end point.
void StableSortByX(std::span<double> x, std::span<double> y, std::span<double> endX,
                   std::span<double> endY);

// Writes the n points of source into the columns (X first, each of size n) in the order
// StableSortByX gives them, without holding a sorted copy of them all. Returns false, with the
// columns left undefined, when an X is NaN.
bool StableSortedCopy(std::size_t n, const PointSource<2>& source,
                      const std::array<std::span<double>, 2>& columns);
bool StableSortedCopy(std::size_t n, const PointSource<4>& source,
                      const std::array<std::span<double>, 4>& columns);

// The same for data vectors (X, Y), whose X values the survey describes (in their order): on
// two threads when there are many.
bool StableSortedCopy(std::span<const DataVector> points, const XOrderSurvey& survey,
                      const std::array<std::span<double>, 2>& columns);

}  // namespace morvik::chart
