/*
 * Checks that surveying a run of data vectors gives one result however the vectors are delivered:
 * one at a time through PointsSurvey::Take, in blocks through a ReadingSurvey, or all at once
 * through SurveyPoints. Each case builds its vectors and takes the expected survey vector by
 * vector. It then feeds the same vectors to a ReadingSurvey in the listed block sizes, followed by
 * blocks of 4096. Every field is compared, with doubles compared by their bits so that a bound of
 * -0 against +0 counts as a difference.
 */
#include "chart/model/point_survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace morvik::chart {
namespace {

// Compares doubles by bit pattern, so -0.0 and 0.0 differ and two NaN of the same bits are equal,
// which EXPECT_EQ on the values would not give.
std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Covers each survey field the test relies on: counts and flags by value, and every double through
// Bits.
void ExpectSameSurvey(const PointsSurvey& actual, const PointsSurvey& expected) {
    EXPECT_EQ(actual.count, expected.count);
    EXPECT_EQ(actual.x.lowestKey, expected.x.lowestKey);
    EXPECT_EQ(actual.x.highestKey, expected.x.highestKey);
    EXPECT_EQ(actual.x.negativeZero, expected.x.negativeZero);
    EXPECT_EQ(actual.x.nan, expected.x.nan);
    EXPECT_EQ(actual.x.ascending, expected.x.ascending);
    EXPECT_EQ(Bits(actual.x.firstX), Bits(expected.x.firstX));
    EXPECT_EQ(Bits(actual.x.lastX), Bits(expected.x.lastX));
    EXPECT_EQ(Bits(actual.bounds.minX), Bits(expected.bounds.minX));
    EXPECT_EQ(Bits(actual.bounds.maxX), Bits(expected.bounds.maxX));
    EXPECT_EQ(Bits(actual.bounds.minY), Bits(expected.bounds.minY));
    EXPECT_EQ(Bits(actual.bounds.maxY), Bits(expected.bounds.maxY));
    EXPECT_EQ(actual.positiveZeroY, expected.positiveZeroY);
    EXPECT_EQ(actual.negativeZeroY, expected.negativeZeroY);
}

// Each X and Y is drawn from a normal distribution with mean 3 and standard deviation 10. The
// braced pair evaluates X before Y, and the same seed gives the same vectors, so every case
// repeats exactly.
std::vector<DataVector> Cloud(std::size_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> d(3, 10);
    std::vector<DataVector> v(n);
    for (DataVector& p : v) p = {d(rng), d(rng)};
    return v;
}

// Cloud(n, 2) sorted by X, so X never steps down from one vector to the next.
std::vector<DataVector> Ascending(std::size_t n) {
    std::vector<DataVector> v = Cloud(n, 2);
    std::sort(v.begin(), v.end(), [](DataVector a, DataVector b) { return a.X < b.X; });
    return v;
}

// The survey a reading takes, block by block as the reader hands them over, is the survey of
// taking the vectors one by one: bit for bit, with every zero and NaN where it was met. Blocks
// of eight vectors at a time give way to one at a time where that could differ.
TEST(PointsSurveyTest, ReadingSurveyEqualsTakingOneByOne) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        std::function<std::vector<DataVector>()> vectors;
        std::vector<std::size_t> blocks;  // the sizes handed over; the rest in blocks of 4096
    };
    // Returns a copy of v with the listed indices overwritten, placing a zero, NaN or infinity at
    // a chosen position.
    const auto with = [](std::vector<DataVector> v,
                         std::vector<std::pair<std::size_t, DataVector>> changes) {
        for (const auto& [i, p] : changes) v[i] = p;
        return v;
    };
    // On an ascending run this puts exactly one step down, between positions i and i + 1.
    const auto swapped = [](std::vector<DataVector> v, std::size_t i) {
        std::swap(v[i], v[i + 1]);
        return v;
    };
    // The swap indices are chosen against the default blocks of 4096: 3 gives a step inside
    // vectors 0 to 7, 7 gives one between 7 and 8, 4094 gives one at the end of a single full
    // block, and 4095 gives one across the first block boundary.
    const std::vector<Case> cases = {
        {"a cloud in reader blocks and a tail", [] { return Cloud(3 * 4096 + 13, 1); }, {}},
        {"blocks of every length up to 17",
         [] { return Cloud(153, 3); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"ascending across blocks", [] { return Ascending(5000); }, {4096, 904}},
        {"one step down inside a group of eight", [&] { return swapped(Ascending(5000), 3); }, {}},
        {"one step down between groups", [&] { return swapped(Ascending(5000), 7); }, {}},
        {"one step down at the last vector", [&] { return swapped(Ascending(4096), 4094); }, {}},
        {"one step down between blocks", [&] { return swapped(Ascending(5000), 4095); }, {}},
        {"both zeros in X, bounds not zero",
         [&] {
             // -0 at index 5 is met before +0 at index 17.
             return with(Cloud(64, 4), {{5, {-0.0, 1}}, {17, {0.0, 2}}});
         },
         {}},
        {"only zeros and positive X: the first zero met is the bound",
         [&] {
             // Every other X is 2.5, so the minimum X is a zero; by index, -0 at 2 is met before
             // +0 at 9 and 40.
             std::vector<DataVector> v(64, {2.5, 1});
             return with(v, {{9, {0.0, 1}}, {2, {-0.0, 1}}, {40, {0.0, 1}}});
         },
         {}},
        {"the maximum X a zero",
         [&] {
             // Every other X is -2.5, so the maximum X is a zero; -0 at index 3 comes before +0 at
             // index 12.
             std::vector<DataVector> v(40, {-2.5, 1});
             return with(v, {{12, {0.0, 1}}, {3, {-0.0, 1}}});
         },
         {}},
        {"Y holds both zeros and is the bound",
         [&] {
             // Every other Y is 4, so the minimum Y is a zero; -0 at index 4 comes before +0 at
             // 20.
             std::vector<DataVector> v(32, {1, 4});
             return with(v, {{20, {2, 0.0}}, {4, {3, -0.0}}});
         },
         {}},
        {"Y holds both zeros inside its bounds",
         [&] {
             return with(Cloud(32, 5), {{20, {2, 0.0}}, {4, {3, -0.0}}});
         },
         {}},
        {"Y holds only -0 inside its bounds",
         [&] {
             return with(Cloud(32, 5), {{4, {3, -0.0}}, {11, {3, -0.0}}});
         },
         {}},
        {"Y holds only +0 inside its bounds",
         [&] {
             return with(Cloud(32, 5), {{4, {3, 0.0}}});
         },
         {}},
        {"NaN X inside a group",
         [&] {
             // Index 3 lies inside the first group of eight vectors.
             return with(Cloud(200, 6), {{3, {kNaN, 1}}});
         },
         {}},
        {"NaN X first and last",
         [&] {
             // NaN at both ends, where firstX and lastX are taken from.
             return with(Cloud(64, 7), {{0, {kNaN, 1}}, {63, {kNaN, 1}}});
         },
         {}},
        {"NaN Y",
         [&] {
             return with(Cloud(64, 8), {{9, {1, kNaN}}, {0, {2, kNaN}}});
         },
         {}},
        {"infinities",
         [&] {
             // No cloud value is infinite, so each of the four bounds comes out as an infinity.
             return with(Cloud(64, 9), {{1, {kInf, -kInf}}, {30, {-kInf, kInf}}});
         },
         {}},
        {"nothing", [] { return std::vector<DataVector>(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DataVector> vectors = c.vectors();
        PointsSurvey expected;
        // The reference survey: each vector taken in index order.
        for (const DataVector v : vectors) expected.Take(v);

        ReadingSurvey reading;
        // Start comes before the first Take; every block here is handed over under index 0.
        reading.Start(1);
        std::size_t at = 0, next = 0;
        while (at < vectors.size()) {
            // Takes the next listed size, or 4096 once the list is used up, cut short at the end.
            // For 153 vectors and sizes 1 to 17, the sizes sum to 153, so no 4096 block follows.
            const std::size_t size =
                std::min(next < c.blocks.size() ? c.blocks[next++] : 4096, vectors.size() - at);
            reading.Take(0, std::span(vectors).subspan(at, size));
            at += size;
        }
        ExpectSameSurvey(reading.Result(), expected);
        // The same vectors surveyed in two halves, as on two threads.
        ExpectSameSurvey(SurveyPoints(vectors), expected);
    }
}

}  // namespace
}  // namespace morvik::chart
