#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "analysis/numeric_error.h"
#include "chart/model/chart_model.h"
#include "series_test_support.h"

namespace morvik::chart {
namespace {

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

void ExpectRange(const ChartAxis& axis, double minimum, double maximum) {
    EXPECT_FALSE(axis.Automatic());
    EXPECT_EQ(Bits(axis.Minimum()), Bits(minimum)) << axis.Minimum() << " vs " << minimum;
    EXPECT_EQ(Bits(axis.Maximum()), Bits(maximum)) << axis.Maximum() << " vs " << maximum;
}

struct FitCase {
    const char* name;
    std::vector<std::array<double, 2>> series1, series3;
    bool active1, active3;
    // lo - m and hi + m over the bounds [lo, hi], m = |hi - lo| * 0.05, each rounded to double.
    double minimum, maximum;
};

TEST(FitAxesTest, BothAxesGetTheSameRangeWithAFivePercentMargin) {
    const std::vector<FitCase> cases = {
        {"X in [0,10], Y in [100,110]", {{0, 100}, {10, 110}}, {}, true, false, -5.5, 115.5},
        {"X in [-2,2], Y in [-1,1]", {{-2, -1}, {2, 1}, {0, 0}}, {}, true, false, -2.2, 2.2},
        {"single vector", {{3, 5}}, {}, true, false, 2.9, 5.1},
        {"both series", {{1, 2}}, {{-4, 3}}, true, true, -4.35, 3.35},
        {"only Series3 counts", {{-100, 100}}, {{0.5, 0.25}, {1, 2}}, false, true, 0.1625, 2.0875},
        {"neither active", {{7, 7}}, {{8, 8}}, false, false, 0, 0},
        {"active but empty", {}, {}, true, true, 0, 0},
        {"one value everywhere", {{4, 4}}, {}, true, false, 4, 4},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChartModel model;
        for (auto [x, y] : c.series1) model.Series1.AddXY(x, y);
        for (auto [x, y] : c.series3) model.Series3.AddXY(x, y);
        model.Series2.AddXY(-1000, 1000);  // the line and the arrows never count
        AddArrow(model.Series4, -1000, -1000, 1000, 1000);
        model.Series1.SetActive(c.active1);
        model.Series3.SetActive(c.active3);
        FitAxes(model);
        ExpectRange(model.BottomAxis, c.minimum, c.maximum);
        ExpectRange(model.LeftAxis, c.minimum, c.maximum);
    }
}

// Points near the ends of the double range: an end whose margin would pass them is the
// largest double of its sign, the other end keeps its margin.
TEST(FitAxesTest, EndsBeyondTheDoubleRangeBecomeTheLargestDouble) {
    const double big = std::numeric_limits<double>::max();
    struct ClampCase {
        double x, y;              // with the point (0, 0)
        double minimum, maximum;  // expected on both axes
    };
    // The margin |hi - lo| * 0.05 and the ends in extended precision, each rounded to a double.
    const double tenthOfBig = 0x1.9999999999999p+1019;
    const ClampCase cases[] = {
        {-big, big, -big, big},
        {0, big, -tenthOfBig, big},
        {-big, 0, -big, tenthOfBig},
        {-1.75e308, 1e300, -big, 0x1.8ebbb8742fe64p+1019},
        {big / 2, -big / 2, -0x1.1999999999999p+1023, 0x1.1999999999999p+1023},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ChartModel model;
        model.Series1.AddXY(c.x, c.y);
        model.Series1.AddXY(0, 0);
        FitAxes(model);
        ExpectRange(model.BottomAxis, c.minimum, c.maximum);
        ExpectRange(model.LeftAxis, c.minimum, c.maximum);
    }
}

TEST(FitAxesTest, InfinitePointsThrowAndLeaveTheAxesAlone) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::array<double, 2>> cases = {{inf, 0}, {0, -inf}};
    for (auto [x, y] : cases) {
        SCOPED_TRACE(x);
        ChartModel model;
        model.Series1.AddXY(x, y);
        model.Series1.AddXY(0, 0);
        model.BottomAxis.SetMinMax(1, 2);
        EXPECT_THROW(FitAxes(model), NumericError);
        ExpectRange(model.BottomAxis, 1, 2);
        EXPECT_TRUE(model.LeftAxis.Automatic());
    }
}

TEST(ChartAxisTest, SetMinMaxFixesSwapsAndRejectsNonFiniteLimits) {
    ChartModel model;
    EXPECT_TRUE(model.BottomAxis.Automatic());
    model.BottomAxis.SetMinMax(3, -1);
    ExpectRange(model.BottomAxis, -1, 3);
    EXPECT_THROW(model.BottomAxis.SetMinMax(0, std::nan("")), NumericError);
    EXPECT_THROW(model.BottomAxis.SetMinMax(-std::numeric_limits<double>::infinity(), 0),
                 NumericError);
    ExpectRange(model.BottomAxis, -1, 3);
    model.BottomAxis.SetMinMax(2, 2);  // a zero-width fixed range is accepted
    ExpectRange(model.BottomAxis, 2, 2);
    model.BottomAxis.SetAutomatic(true);
    EXPECT_TRUE(model.BottomAxis.Automatic());
}

TEST(ViewRangeTest, CountsTheDoublesOfARange) {
    const double one = 1, next = std::nextafter(1.0, 2.0);
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(DoublesInRange(one, one), 1u);
    EXPECT_EQ(DoublesInRange(one, next), 2u);
    EXPECT_EQ(DoublesInRange(1, 2), (std::uint64_t{1} << 52) + 1);
    EXPECT_EQ(DoublesInRange(-0.0, 0.0), 1u);  // one value on an axis
    EXPECT_EQ(DoublesInRange(-tiny, tiny), 3u);
    // Up to and from zero, from either side and with either zero.
    EXPECT_EQ(DoublesInRange(-tiny, -0.0), 2u);
    EXPECT_EQ(DoublesInRange(-tiny, 0.0), 2u);
    EXPECT_EQ(DoublesInRange(-0.0, tiny), 2u);
    EXPECT_EQ(DoublesInRange(-2.0, -1.0), DoublesInRange(1.0, 2.0));
    EXPECT_EQ(DoublesInRange(-largest, largest), 2 * (Bits(largest) - Bits(0.0)) + 1);
    EXPECT_EQ(DoublesInRange(next, one), 0u);
    EXPECT_EQ(DoublesInRange(0, std::numeric_limits<double>::infinity()), 0u);
    EXPECT_EQ(DoublesInRange(std::nan(""), 1), 0u);
}

TEST(ViewRangeTest, AZoomNeedsWidthAndAValueForEveryPixel) {
    // The axis shows [0.423, 0.423 + 400 steps], near where repeated zooms end.
    const double lo = 0.423;
    double hi = lo;
    for (int i = 0; i < 400; ++i) hi = std::nextafter(hi, 1.0);
    ChartModel model;
    model.BottomAxis.SetMinMax(lo, hi);
    const ChartAxis& axis = model.BottomAxis;
    struct Case {
        const char* name;
        double minimum, maximum;
        std::uint64_t pixels;
        bool allowed;
    };
    const double mid = std::nextafter(lo, 1.0);
    const std::vector<Case> cases = {
        {"the range it has", lo, hi, 1000, true},
        {"a single value", mid, mid, 1, false},
        {"a single value on a one-pixel axis", mid, mid, 0, false},
        {"two values on a two-pixel axis", lo, mid, 2, true},
        {"two values on a three-pixel axis", lo, mid, 3, false},
        {"reversed, two values on two pixels", mid, lo, 2, true},
        {"fewer values than pixels", 0.1, 0.1 + 1e-15, 400, false},
        {"as many values as pixels", lo, std::nextafter(hi, 0.0), 400, true},
        {"one value fewer than pixels", lo, std::nextafter(hi, 0.0), 401, false},
        // Where the range has fewer values than pixels already, as many as now are enough
        // (a scroll of a narrow fitted range), fewer are not.
        {"as narrow as now, more pixels", 2 * lo, 2 * hi, 1000, true},
        {"narrower than now, more pixels", lo, std::nextafter(hi, 0.0), 1000, false},
        {"not finite", lo, std::numeric_limits<double>::infinity(), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ViewRangeAllowed(axis, c.minimum, c.maximum, c.pixels), c.allowed);
    }
}

struct LineCase {
    const char* name;
    double x, y;
    // End points in the order they were added, before Series2 sorts them by X.
    double x0, y0, x1, y1;
};

// Axis ranges that are neither symmetric nor equal, so every branch picks visible limits.
constexpr double kBottomMin = -4, kBottomMax = 6, kLeftMin = -3, kLeftMax = 5;

TEST(DrawPrincipalComponentTest, EndPointsLieOnTheAxisLimits) {
    const double r = std::sqrt(0.5);
    // k = y / x is rounded to a double (0.8 / 0.6: 1.3333333333333335), then each end point
    // is k * limit or limit / k, rounded to a double.
    const std::vector<LineCase> cases = {
        {"(0.6, 0.8) top and bottom", 0.6, 0.8, 3.7499999999999996, kLeftMax, -2.2499999999999996,
         kLeftMin},
        {"(0.6, -0.8) top and bottom", 0.6, -0.8, -3.7499999999999996, kLeftMax, 2.2499999999999996,
         kLeftMin},
        {"(0.8, -0.6) left and right", 0.8, -0.6, kBottomMin, 2.9999999999999996, kBottomMax,
         -4.499999999999999},
        {"(1, 0) along the X axis", 1, 0, kBottomMax, 0, kBottomMin, -0.0},
        {"(0, 1) vertical", 0, 1, 0, kLeftMax, 0, kLeftMin},
        {"(-0, 1) vertical", -0.0, 1, 0, kLeftMax, 0, kLeftMin},
        {"45 degrees rising: X limits", r, r, kBottomMax, kBottomMax, kBottomMin, kBottomMin},
        {"45 degrees falling: X limits", r, -r, kBottomMin, -kBottomMin, kBottomMax, -kBottomMax},
        {"slope beyond the double range: vertical", 1e-320, 1, 0, kLeftMax, 0, kLeftMin},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChartModel model;
        model.BottomAxis.SetMinMax(kBottomMin, kBottomMax);
        model.LeftAxis.SetMinMax(kLeftMin, kLeftMax);
        model.Series2.AddXY(100, 100);  // an earlier line is replaced
        DrawPrincipalComponent(model, c.x, c.y);
        ASSERT_EQ(model.Series2.Count(), 2u);
        // Series2 keeps X ascending, so the pair may have been swapped.
        const bool swapped = c.x1 < c.x0;
        const double ex0 = swapped ? c.x1 : c.x0, ey0 = swapped ? c.y1 : c.y0;
        const double ex1 = swapped ? c.x0 : c.x1, ey1 = swapped ? c.y0 : c.y1;
        EXPECT_EQ(Bits(model.Series2.XValues()[0]), Bits(ex0));
        EXPECT_EQ(Bits(model.Series2.YValues()[0]), Bits(ey0));
        EXPECT_EQ(Bits(model.Series2.XValues()[1]), Bits(ex1));
        EXPECT_EQ(Bits(model.Series2.YValues()[1]), Bits(ey1));
    }
}

TEST(SetPointSizeTest, SetsBothPointSeriesAndRejectsSizesBelowOne) {
    ChartModel model;
    EXPECT_EQ(model.Series1.PointerSize(), 4);
    EXPECT_EQ(model.Series3.PointerSize(), 4);
    SetPointSize(model, 2);
    EXPECT_EQ(model.Series1.PointerSize(), 2);
    EXPECT_EQ(model.Series3.PointerSize(), 2);
    // Only the size changes; shape and colours stay.
    MarkerStyle smaller = kSeries3Look.marker;
    smaller.size = 2;
    EXPECT_EQ(model.Series3.Marker(), smaller);
    SetPointSize(model, 0);
    EXPECT_EQ(model.Series1.PointerSize(), 2);
    EXPECT_EQ(model.Series3.PointerSize(), 2);
}

// The look of every series as the chart starts, each value written out: the one place a test
// states the chart's colours and sizes (the others read series_look.h).
TEST(ChartModelTest, SeriesHaveTheirKindsLooksAndTitles) {
    struct Expected {
        const ChartSeries& series;
        SeriesKind kind;
        const char* title;
        Rgb colour;
        LineStyle pen;
        MarkerStyle marker;
    };
    constexpr Rgb kBlack{0, 0, 0};
    const ChartModel model;
    const Expected table[] = {
        {model.Series1,
         SeriesKind::Point,
         "(Series1) DataSeries, points",
         {255, 0, 0},
         LineStyle::Solid,
         {MarkerShape::Square, 4, {0, 128, 255}, kBlack}},
        {model.Series2,
         SeriesKind::Line,
         "(Series2) PrincipalComponent, line",
         {255, 0, 0},
         LineStyle::Dot,
         {MarkerShape::Square, 4, kBlack, kBlack}},
        {model.Series3,
         SeriesKind::Point,
         "(Series3) Projection Series, points",
         {0, 128, 0},
         LineStyle::Solid,
         {MarkerShape::Square, 4, {0, 255, 0}, kBlack}},
        {model.Series4,
         SeriesKind::Arrow,
         "(Series4) Projection lines, (arrow series)",
         {255, 128, 0},
         LineStyle::Solid,
         {MarkerShape::Square, 1, {255, 255, 255}, {255, 128, 0}}},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.title);
        EXPECT_EQ(e.series.Title(), e.title);
        EXPECT_EQ(e.series.Kind(), e.kind);
        EXPECT_EQ(e.series.Color(), e.colour);
        EXPECT_EQ(e.series.PenStyle(), e.pen);
        EXPECT_EQ(e.series.Marker(), e.marker);
        EXPECT_EQ(e.series.PointerSize(), e.marker.size);
    }
}

}  // namespace
}  // namespace morvik::chart
