/*
 * Tests the point order a ChartSeries keeps, and the bounds and change signals tied to it. Adds
 * are checked against AddLiterally, a plain vector that appends when X does not step down and
 * otherwise inserts after the last point whose X is not greater. Points added out of order wait
 * until PlacePendingPoints, so every comparison places them first. The stable sort and sorted
 * copies are checked against std::stable_sort of indices, and bulk adds against one-by-one adds,
 * all bit for bit. Later tests cover writes through the value spans, handed-over bounds, revisions
 * and the model's changed callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <type_traits>
#include <vector>

#include "chart/model/chart_model.h"
#include "chart/model/stable_order.h"
#include "series_test_support.h"

namespace morvik::chart {
namespace {

struct Point {
    double x, y;
};

// The order rule written out literally: append when X is not below the last X, otherwise insert
// directly after the last point whose X is not greater.
void AddLiterally(std::vector<Point>& points, Point p) {
    // !(p.x < back) rather than p.x >= back, so a NaN on either side compares false and the point
    // is appended.
    if (points.empty() || !(p.x < points.back().x)) {
        points.push_back(p);
        return;
    }
    // Walks back over points whose X is greater than p.x; !(<=) also steps over a NaN X. Example:
    // with X 1, 5, adding 1 stops at index 1, giving 1, 1, 5.
    std::size_t at = points.size();
    while (at > 0 && !(points[at - 1].x <= p.x)) --at;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), p);
}

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Places the points added out of order, then compares.
void ExpectSeries(ChartSeries& series, const std::vector<Point>& expected) {
    // Reads do not place pending points, so without this call XValues would still show them in
    // adding order.
    series.PlacePendingPoints();
    // ASSERT_EQ leaves the helper at the first difference, so a wrong count never indexes past the
    // series.
    ASSERT_EQ(series.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(Bits(series.XValues()[i]), Bits(expected[i].x)) << "index " << i;
        ASSERT_EQ(Bits(series.YValues()[i]), Bits(expected[i].y)) << "index " << i;
    }
}

struct OrderCase {
    const char* name;
    std::vector<Point> added;
    std::vector<Point> expected;
};

TEST(SeriesOrderTest, AddedPointsKeepXAscendingAndEqualXNewestLast) {
    // Each case starts from a fresh model. In the zero case -0 compares equal to the earlier +0,
    // so it lands after it and before 4, keeping its own sign.
    const std::vector<OrderCase> cases = {
        {"ascending", {{1, 0}, {2, 0}, {3, 0}}, {{1, 0}, {2, 0}, {3, 0}}},
        {"descending", {{3, 0}, {2, 0}, {1, 0}}, {{1, 0}, {2, 0}, {3, 0}}},
        {"equal X appended", {{1, 1}, {1, 2}, {1, 3}}, {{1, 1}, {1, 2}, {1, 3}}},
        {"equal X inserted after the last equal",
         {{1, 1}, {5, 0}, {1, 2}, {1, 3}},
         {{1, 1}, {1, 2}, {1, 3}, {5, 0}}},
        {"smallest goes first", {{2, 0}, {3, 0}, {-1, 7}}, {{-1, 7}, {2, 0}, {3, 0}}},
        {"negative zero equals zero", {{0.0, 1}, {4, 0}, {-0.0, 2}}, {{0.0, 1}, {-0.0, 2}, {4, 0}}},
        {"Y is not ordered", {{1, 9}, {0, -9}, {1, -1}}, {{0, -9}, {1, 9}, {1, -1}}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChartModel model;
        for (const Point& p : c.added) model.Series1.AddXY(p.x, p.y);
        ExpectSeries(model.Series1, c.expected);
    }
}

TEST(SeriesOrderTest, RandomInsertionEqualsTheLiteralRule) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coarse(-20, 20);  // many duplicate X values
    std::uniform_real_distribution<double> fine(-1, 1);
    for (int round = 0; round < 4; ++round) {
        ChartModel model;
        std::vector<Point> expected;
        for (int i = 0; i < 300; ++i) {
            // Odd rounds use half steps from -10 to 10, giving many equal X; even rounds use reals
            // in [-1, 1). Y is the add index, so a wrong place among equal X shows as a Y
            // mismatch.
            const Point p{round % 2 ? coarse(rng) * 0.5 : fine(rng), static_cast<double>(i)};
            model.Series1.AddXY(p.x, p.y);
            AddLiterally(expected, p);
            // Placing at i of 0, 97, 194 and 291 means later adds start from a placed series.
            if (i % 97 == 0) ExpectSeries(model.Series1, expected);  // reads between adds
        }
        ExpectSeries(model.Series1, expected);
    }
}

// The sort at sizes and with values that take its other paths: passes over the lower bits,
// ranges of equal X, both zeros (kept bit for bit), the ends of the double range.
TEST(SeriesOrderTest, StableSortByXEqualsAStableSortOfTheValues) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::size_t count;
        std::function<double(std::mt19937_64&)> x;
    };
    const std::vector<Case> cases = {
        {"normal cloud", 200'000,
         [](std::mt19937_64& r) { return std::normal_distribution<double>(3, 10)(r); }},
        {"few distinct values", 100'000,
         [](std::mt19937_64& r) { return std::uniform_int_distribution<int>(-20, 20)(r) * 0.5; }},
        {"all equal but one", 50'000,
         [](std::mt19937_64& r) { return r() % 40'000 == 0 ? -1.0 : 7.25; }},
        {"only the last bits differ", 100'000,
         [](std::mt19937_64& r) { return 1 + std::ldexp(double(r() % 4096), -52); }},
        {"both zeros among small values", 100'000,
         [](std::mt19937_64& r) {
             // k of 0 to 2 gives +0 and 3 to 5 gives -0. 6 and 7 give a subnormal multiple of
             // 2^-1070 from -4 to 4, where a multiple of 0 gives +0.
             const std::uint64_t k = r() % 8;
             return k < 3 ? 0.0 : k < 6 ? -0.0 : std::ldexp(double(r() % 9) - 4, -1070);
         }},
        {"ends of the range", 100'000,
         [](std::mt19937_64& r) {
             // Seven values picked evenly: both infinities, both largest finite values, the
             // smallest subnormal, a tiny negative and 1.
             const double ends[] = {kInf,
                                    -kInf,
                                    std::numeric_limits<double>::max(),
                                    -std::numeric_limits<double>::max(),
                                    std::numeric_limits<double>::denorm_min(),
                                    -1e-300,
                                    1};
             return ends[r() % 7];
         }},
        {"uniform bits", 100'000,
         [](std::mt19937_64& r) {
             // Any bit pattern except NaN, which is drawn again, so every exponent and both signs
             // occur.
             double v;
             do v = std::bit_cast<double>(r());
             while (std::isnan(v));
             return v;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937_64 rng(11);
        // Y holds the index and the two extra columns hold the negated X and Y, so each row can be
        // traced after sorting.
        std::vector<double> x(c.count), y(c.count), endX(c.count), endY(c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            x[i] = c.x(rng);
            y[i] = static_cast<double>(i);
            endX[i] = -x[i];
            endY[i] = -y[i];
        }
        // The expected order is indices sorted stably by X with operator<, so equal X, including
        // -0 against +0, keep their index order.
        std::vector<std::size_t> order(c.count);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return x[a] < x[b]; });
        const std::vector<double>* values[4] = {&x, &y, &endX, &endY};
        // Row i of each of the first n columns must hold, bit for bit, row order[i] of the
        // matching source column.
        const auto expectSorted = [&](const std::vector<double>* columns, std::size_t n,
                                      const char* route) {
            SCOPED_TRACE(route);
            for (std::size_t i = 0; i < c.count; ++i) {
                for (std::size_t col = 0; col < n; ++col) {
                    ASSERT_EQ(Bits(columns[col][i]), Bits((*values[col])[order[i]]))
                        << "index " << i << " column " << col;
                }
            }
        };

        std::vector<double> points[2] = {x, y};
        StableSortByX(points[0], points[1]);
        expectSorted(points, 2, "points in place");
        std::vector<double> arrows[4] = {x, y, endX, endY};
        StableSortByX(arrows[0], arrows[1], arrows[2], arrows[3]);
        expectSorted(arrows, 4, "arrows in place");

        // A PointSource that copies n rows, starting at first, from each of the N source columns
        // into out. The templated lambda lets one body serve both 2 and 4 columns.
        const auto sourceOf = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
            return PointSource<N>(
                [&](std::size_t first, std::size_t n, const std::array<double*, N>& out) {
                    for (std::size_t col = 0; col < N; ++col)
                        std::copy_n(values[col]->data() + first, n, out[col]);
                });
        };
        std::vector<double> copied[4];
        // Filled with NaN first, so a row the copy leaves unwritten shows as a mismatch; no source
        // value is NaN.
        for (auto& column : copied) column.assign(c.count, std::nan(""));
        ASSERT_TRUE(StableSortedCopy(c.count, sourceOf(std::integral_constant<std::size_t, 2>{}),
                                     {copied[0], copied[1]}));
        expectSorted(copied, 2, "points copied");
        ASSERT_TRUE(StableSortedCopy(c.count, sourceOf(std::integral_constant<std::size_t, 4>{}),
                                     {copied[0], copied[1], copied[2], copied[3]}));
        expectSorted(copied, 4, "arrows copied");
        std::vector<DataVector> vectors(c.count);
        for (std::size_t i = 0; i < c.count; ++i) vectors[i] = {x[i], y[i]};
        for (auto& column : copied) column.assign(c.count, std::nan(""));
        // The copy from data vectors is handed the X part of their survey.
        ASSERT_TRUE(StableSortedCopy(vectors, SurveyPoints(vectors).x, {copied[0], copied[1]}));
        expectSorted(copied, 2, "data vectors copied");
    }
}

// Adding in bulk gives, bit for bit, what adding the same points one by one gives: into an empty
// series (the sorting pass), behind points already there, with NaN among them, and for the kind
// of series the bulk call is not made for.
TEST(SeriesOrderTest, AddingInBulkEqualsAddingOneByOne) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<Point> before;  // added one by one first
        std::vector<Point> bulk;
    };
    // 5000 points on quarter steps of X from -10 to 10, with Y the add index, so equal X values
    // are common.
    std::vector<Point> cloud;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coarse(-40, 40);
    for (int i = 0; i < 5000; ++i) cloud.push_back({coarse(rng) * 0.25, double(i)});
    // The same points stably sorted, so X never steps down.
    std::vector<Point> ascending = cloud;
    std::stable_sort(ascending.begin(), ascending.end(),
                     [](Point a, Point b) { return a.x < b.x; });
    // Large enough for the two-thread sort of data vectors, with both zeros in X and Y.
    std::vector<Point> large;
    // An X of 0 alternates between +0 and -0 by index, and a Y of 0 is always -0. Otherwise X is a
    // multiple of 0.125 and Y a multiple of 0.5.
    for (int i = 0; i < 150'000; ++i) {
        const int x = coarse(rng), y = coarse(rng);
        large.push_back({x == 0 ? (i % 2 ? -0.0 : 0.0) : x * 0.125, y == 0 ? -0.0 : y * 0.5});
    }
    const std::vector<Case> cases = {
        {"into an empty series", {}, cloud},
        {"large, on two threads", {}, large},
        {"already ascending", {}, ascending},
        {"with both zeros", {}, {{0.0, 1}, {-0.0, 2}, {-1, 3}, {0.0, 4}, {-0.0, 5}}},
        // Bounds of zero whose sign depends on the order: Y holds both zeros.
        {"both zeros in Y", {}, {{2, 0.0}, {1, -0.0}, {3, 4}, {0, -2}}},
        {"both zeros in Y, all Y zero", {}, {{2, 0.0}, {1, -0.0}, {3, 0.0}}},
        {"all Y -0", {}, {{2, -0.0}, {1, -0.0}, {-1, -0.0}}},
        {"behind ascending points", {{-100, 0}, {100, 1}}, cloud},
        {"behind a pending sort", {{5, 0}, {1, 1}}, cloud},
        {"NaN among them", {}, {{3, 0}, {nan, 1}, {1, 2}, {2, 3}, {0, 4}}},
        {"a single point", {}, {{7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartModel byOne, inBulk;
        // The points from before go one by one into both models, as points in Series1 and as
        // arrows with end (-y, x) in Series3 and Series4.
        for (const Point& p : c.before) {
            byOne.Series1.AddXY(p.x, p.y);
            inBulk.Series1.AddXY(p.x, p.y);
            AddArrow(byOne.Series4, p.x, p.y, -p.y, p.x);
            AddArrow(inBulk.Series4, p.x, p.y, -p.y, p.x);
            AddArrow(byOne.Series3, p.x, p.y, -p.y, p.x);
            AddArrow(inBulk.Series3, p.x, p.y, -p.y, p.x);
        }
        // byOne also gets the bulk points one by one, so its series hold the expected result.
        for (const Point& p : c.bulk) {
            byOne.Series1.AddXY(p.x, p.y);
            AddArrow(byOne.Series4, p.x, p.y, -p.y, p.x);
            AddArrow(byOne.Series3, p.x, p.y, -p.y, p.x);
        }
        // Writes X and Y of bulk points first to first + n - 1 into the two output columns.
        const PointSource<2> points = [&](std::size_t first, std::size_t n,
                                          const std::array<double*, 2>& out) {
            for (std::size_t k = 0; k < n; ++k) {
                out[0][k] = c.bulk[first + k].x;
                out[1][k] = c.bulk[first + k].y;
            }
        };
        // The same rows, with arrow ends -Y and X matching the AddArrow calls above.
        const PointSource<4> arrows = [&](std::size_t first, std::size_t n,
                                          const std::array<double*, 4>& out) {
            for (std::size_t k = 0; k < n; ++k) {
                const Point p = c.bulk[first + k];
                out[0][k] = p.x;
                out[1][k] = p.y;
                out[2][k] = -p.y;
                out[3][k] = p.x;
            }
        };
        // The same points as data vectors, with and without a survey made beforehand.
        byOne.PlacePendingPoints();
        std::vector<DataVector> vectors;
        for (const Point& p : c.bulk) vectors.push_back({p.x, p.y});
        ChartModel fromVectors, fromSurveyed;
        for (const Point& p : c.before) {
            fromVectors.Series1.AddXY(p.x, p.y);
            fromSurveyed.Series1.AddXY(p.x, p.y);
        }
        // One model adds the vectors without a survey and the other with one made beforehand; both
        // must end equal to byOne.
        fromVectors.Series1.AddPoints(vectors);
        const PointsSurvey survey = SurveyPoints(vectors);
        fromSurveyed.Series1.AddPoints(vectors, &survey);
        for (ChartModel* model : {&fromVectors, &fromSurveyed}) {
            model->PlacePendingPoints();
            const ChartSeries& actual = model->Series1;
            ASSERT_EQ(actual.Count(), byOne.Series1.Count());
            for (std::size_t i = 0; i < actual.Count(); ++i) {
                ASSERT_EQ(Bits(actual.XValues()[i]), Bits(byOne.Series1.XValues()[i]))
                    << "index " << i;
                ASSERT_EQ(Bits(actual.YValues()[i]), Bits(byOne.Series1.YValues()[i]))
                    << "index " << i;
            }
            // Bounds the survey brought, or a pass gives, as a pass over the placed points.
            const ValueBounds a = actual.Bounds(), e = byOne.Series1.Bounds();
            ASSERT_EQ(a.empty, e.empty);
            EXPECT_EQ(Bits(a.minX), Bits(e.minX));
            EXPECT_EQ(Bits(a.maxX), Bits(e.maxX));
            EXPECT_EQ(Bits(a.minY), Bits(e.minY));
            EXPECT_EQ(Bits(a.maxY), Bits(e.maxY));
        }
        // The bulk adds land behind the points added one by one before.
        inBulk.Series1.AddXYs(c.bulk.size(), points);
        inBulk.Series4.AddArrows(c.bulk.size(), arrows);
        inBulk.Series3.AddArrows(c.bulk.size(), arrows);  // a point series: ends are dropped
        byOne.PlacePendingPoints();
        inBulk.PlacePendingPoints();
        // Pointers to members let one loop compare all three series, end values included.
        for (ChartSeries ChartModel::*series :
             {&ChartModel::Series1, &ChartModel::Series3, &ChartModel::Series4}) {
            const ChartSeries& expected = byOne.*series;
            const ChartSeries& actual = inBulk.*series;
            SCOPED_TRACE(actual.Title());
            ASSERT_EQ(actual.Count(), expected.Count());
            for (std::size_t i = 0; i < expected.Count(); ++i) {
                ASSERT_EQ(Bits(actual.XValues()[i]), Bits(expected.XValues()[i])) << "index " << i;
                ASSERT_EQ(Bits(actual.YValues()[i]), Bits(expected.YValues()[i])) << "index " << i;
                ASSERT_EQ(Bits(actual.EndXValues()[i]), Bits(expected.EndXValues()[i]))
                    << "index " << i;
                ASSERT_EQ(Bits(actual.EndYValues()[i]), Bits(expected.EndYValues()[i]))
                    << "index " << i;
            }
        }
    }
}

TEST(SeriesOrderTest, SettingValuesDoesNotReorderAndLaterAddsFollowTheLiteralRule) {
    ChartModel model;
    ChartSeries& s = model.Series1;
    std::vector<Point> expected = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    for (const Point& p : expected) s.AddXY(p.x, p.y);
    s.WritableXValues()[0] = 10;
    s.WritableYValues()[0] = -5;
    s.ValuesChanged();
    expected[0] = {10, -5};
    ExpectSeries(s, expected);
    // The series is no longer ascending: 2.5 goes after 2, the last X not above it.
    for (const Point& p : {Point{2.5, 1}, Point{0, 2}, Point{3, 3}, Point{20, 4}}) {
        // 0 walks past every point, 10 included, and goes first; 3 goes after the existing 3; 20
        // is appended. The result is X 0, 10, 2, 2.5, 3, 3, 4, 20.
        s.AddXY(p.x, p.y);
        AddLiterally(expected, p);
    }
    ExpectSeries(s, expected);
}

TEST(SeriesOrderTest, ValuesWrittenThroughSpansAreRespectedByLaterAdds) {
    ChartModel model;
    ChartSeries& s = model.Series3;
    std::vector<Point> expected;
    for (int i = 0; i < 5; ++i) {
        s.AddXY(i, i);
        expected.push_back({double(i), double(i)});
    }
    std::span<double> xs = s.WritableXValues();
    xs[1] = 9;
    expected[1].x = 9;
    s.ValuesChanged();
    // X 0, 9, 2, 3, 4 after the write: 1.5 goes after 0, and -1 passes every point and goes first,
    // giving -1, 0, 1.5, 9, 2, 3, 4.
    for (const Point& p : {Point{1.5, 1}, Point{-1, 2}}) {
        s.AddXY(p.x, p.y);
        AddLiterally(expected, p);
    }
    ExpectSeries(s, expected);
}

TEST(SeriesOrderTest, NaNXFollowsTheLiteralRule) {
    ChartModel model;
    std::vector<Point> expected;
    const double nan = std::nan("");
    // Traced by the rule: NaN is appended; 1 is appended too, since 1 < NaN is false; 3 is
    // appended; 0.5 walks past 3, 1, NaN and 2 and goes first. The result is 0.5, 2, NaN, 1, 3.
    for (const Point& p : {Point{2, 0}, Point{nan, 1}, Point{1, 2}, Point{3, 3}, Point{0.5, 4}}) {
        model.Series1.AddXY(p.x, p.y);
        AddLiterally(expected, p);
    }
    ExpectSeries(model.Series1, expected);
}

TEST(SeriesOrderTest, ArrowsMoveWithTheirEndPoints) {
    ChartModel model;
    ChartSeries& arrows = model.Series4;
    AddArrow(arrows, 5, 50, 500, 5000);
    AddArrow(arrows, 1, 10, 100, 1000);
    AddArrow(arrows, 5, 60, 600, 6000);
    arrows.PlacePendingPoints();
    ASSERT_EQ(arrows.Count(), 3u);
    const double expected[3][4] = {{1, 10, 100, 1000}, {5, 50, 500, 5000}, {5, 60, 600, 6000}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(arrows.XValues()[i], expected[i][0]);
        EXPECT_EQ(arrows.YValues()[i], expected[i][1]);
        EXPECT_EQ(arrows.EndXValues()[i], expected[i][2]);
        EXPECT_EQ(arrows.EndYValues()[i], expected[i][3]);
    }
    // Bounds take the end points in: maxX 600 is the largest end X and maxY 6000 the largest end
    // Y, above every start.
    const ValueBounds bounds = arrows.Bounds();
    EXPECT_EQ(bounds.minX, 1);
    EXPECT_EQ(bounds.maxX, 600);
    EXPECT_EQ(bounds.maxY, 6000);
}

// Reads never place: until PlacePendingPoints the points added out of order wait at the end.
TEST(SeriesOrderTest, ReadsDoNotPlaceAndPlacingIsExplicit) {
    ChartModel model;
    ChartSeries& s = model.Series1;
    for (const Point& p : {Point{1, 0}, Point{3, 1}, Point{2, 2}, Point{0, 3}}) s.AddXY(p.x, p.y);
    const auto xs = [&s] { return std::vector<double>(s.XValues().begin(), s.XValues().end()); };
    EXPECT_EQ(xs(), (std::vector<double>{1, 3, 2, 0}));
    EXPECT_EQ(xs(), (std::vector<double>{1, 3, 2, 0}));  // reading twice changed nothing
    ExpectSeries(s, {{0, 3}, {1, 0}, {2, 2}, {3, 1}});   // places them
}

// An empty series reports empty with zero bounds. A NaN is left out only on its own axis: NaN X
// with Y 3 still gives minY 3, and NaN Y with X 2 still gives maxX 2.
TEST(SeriesBoundsTest, EmptyAndNaNValuesGiveZeroOrAreSkipped) {
    ChartModel model;
    EXPECT_TRUE(model.Series1.Bounds().empty);
    EXPECT_EQ(model.Series1.Bounds().minX, 0);
    EXPECT_EQ(model.Series1.Bounds().maxY, 0);
    model.Series1.AddXY(std::nan(""), 3);
    model.Series1.AddXY(2, std::nan(""));
    model.Series1.AddXY(-1, 4);
    const ValueBounds b = model.Series1.Bounds();
    EXPECT_EQ(b.minX, -1);
    EXPECT_EQ(b.maxX, 2);
    EXPECT_EQ(b.minY, 3);
    EXPECT_EQ(b.maxY, 4);
}

// Bounds handed over with the values stand until the next change, which brings back the pass;
// every change of the values or their order raises the revision a drawing is cached by.
TEST(SeriesBoundsTest, HandedOverBoundsLastUntilTheNextChange) {
    ChartModel model;
    ChartSeries& s = model.Series3;
    s.AddXY(1, 2);
    s.AddXY(3, 4);
    std::uint64_t revision = s.Revision();
    RunningBounds handed;
    handed.Add(-5, -6);  // deliberately not the values, to see which bounds are used
    // Writes X[0] back to its current value 1; the handed bounds are still reported even though
    // they do not match the values.
    s.WritableXValues()[0] = 1;
    s.ValuesChanged(handed);
    EXPECT_GT(s.Revision(), revision);
    EXPECT_EQ(s.Bounds().minX, -5);
    EXPECT_EQ(s.Bounds().maxY, -6);
    // Each change must raise the revision and drop the handed bounds; taking WritableYValues
    // counts as a change even with nothing written.
    const std::function<void()> changes[] = {
        [&] { s.ValuesChanged(); },
        [&] { s.AddXY(0, 0); },
        [&] { s.WritableYValues(); },
        [&] { s.Clear(); },
    };
    for (const auto& change : changes) {
        // Hands the bounds over again before each change, so each change starts from handed
        // bounds.
        s.ValuesChanged(handed);
        revision = s.Revision();
        change();
        EXPECT_GT(s.Revision(), revision);
        EXPECT_NE(s.Bounds().minX, -5);
    }
    // 8 after 9 is out of order and stays pending; placing it must raise the revision.
    s.AddXY(9, 9);
    s.AddXY(8, 8);  // waits for its place
    revision = s.Revision();
    s.PlacePendingPoints();
    EXPECT_GT(s.Revision(), revision);
}

TEST(ChartModelChangeTest, CallbackRunsOnceUntilTheChartIsDrawn) {
    ChartModel model;
    int calls = 0;
    model.SetChangedCallback([&] { ++calls; });
    // A thousand adds call the callback only once before MarkDrawn; the X write, ValuesChanged and
    // SetMinMax together call it once more.
    for (int i = 0; i < 1000; ++i) model.Series1.AddXY(-i, i);
    EXPECT_EQ(calls, 1);
    model.MarkDrawn();
    model.Series1.WritableXValues()[0] = 3;
    model.Series1.ValuesChanged();
    model.LeftAxis.SetMinMax(0, 1);
    EXPECT_EQ(calls, 2);
    model.MarkDrawn();
    model.Series1.SetActive(true);    // no change: already active
    model.Series1.SetPointerSize(0);  // rejected
    EXPECT_EQ(calls, 2);
    // The rejected size leaves the pointer size at 4.
    EXPECT_EQ(model.Series1.PointerSize(), 4);
    model.LeftAxis.SetComputedRange(5, 6);  // a redraw's own result is no change
    EXPECT_EQ(calls, 2);
    // Clearing a different series of the same model counts as a change.
    model.Series3.Clear();
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace morvik::chart
