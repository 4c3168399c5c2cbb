#pragma once
// The chart's model, free of widgets: four series, two axes and the range logic.
// The widget (chart/view/chart_widget.h) draws it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/running_bounds.h"
#include "analysis/vectors.h"
#include "chart/model/point_source.h"
#include "chart/model/point_survey.h"
#include "chart/model/series_look.h"
#include "chart/model/uninitialised_allocator.h"

namespace morvik::chart {

enum class SeriesKind { Point, Line, Arrow };

// The smallest and largest X and Y over a series (NaN values are skipped).
struct ValueBounds {
    bool empty = true;  // no point with a value other than NaN
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

class ChartModel;

// A series of points (X, Y) or arrows (X, Y to EndX, EndY).
// Order rule: a point that is added goes where it keeps the X values ascending: appended
// when its X is not less than the last X, otherwise inserted directly after the last point
// whose X is less than or equal to its own. Writing a value at an index never reorders.
//
// Placing is explicit: a point added out of X order waits at the end until PlacePendingPoints()
// moves all waiting points to their places in one stable sort (far cheaper than moving the
// tail for every point). The reads below never sort and never change the series, so several
// threads may read at once; until PlacePendingPoints() they see waiting points at the end.
class ChartSeries {
  public:
    ChartSeries(ChartModel& owner, SeriesKind kind, std::string title, const SeriesLook& look);

    SeriesKind Kind() const { return kind_; }
    const std::string& Title() const { return title_; }

    bool Active() const { return active_; }
    void SetActive(bool active);

    void Clear();
    void AddXY(double x, double y);  // inline below: the common appends cost no call
    // Adds count points (arrows) with the result of count calls of AddXY in source order (for
    // arrows: the start point decides the place). Into an empty series of the matching kind they
    // go in one sorting pass straight from the source, placed at once, without a second copy of
    // them all.
    void AddXYs(std::size_t count, const PointSource<2>& source);
    void AddArrows(std::size_t count, const PointSource<4>& source);
    // Adds data vectors as points, with the result of AddXYs. A survey of exactly these
    // vectors, if the caller has one (the reader gathers it while reading them), saves the
    // passes that would gather it; into an empty point series they then go on two threads,
    // and the bounds come with them.
    void AddPoints(std::span<const DataVector> points, const PointsSurvey* survey = nullptr);
    // Moves the points added out of X order to their places (see the order rule). May throw
    // std::bad_alloc, leaving the points unplaced.
    void PlacePendingPoints();

    // Reads, in index order. For a point series the end values are the points themselves.
    std::size_t Count() const { return x_.size(); }
    std::span<const double> XValues() const { return x_; }
    std::span<const double> YValues() const { return y_; }
    std::span<const double> EndXValues() const;
    std::span<const double> EndYValues() const;
    // All four bounds in one pass (start and end points for arrows); NaN values are skipped.
    // Bounds handed over with ValuesChanged are taken as they are, without the pass.
    ValueBounds Bounds() const;
    // Goes up with every change of the values or their order (not of the look): a drawing of
    // the same revision of the same series (the same Identity) shows the same points.
    std::uint64_t Revision() const { return revision_; }
    // Different for every series the program ever creates, also one at the address of an
    // earlier one.
    std::uint64_t Identity() const { return identity_; }

    // Writing positions by index, as the animation frames do: places pending points first, and
    // from then on the series no longer takes its X values for ascending. Call ValuesChanged()
    // after writing.
    std::span<double> WritableXValues();
    std::span<double> WritableYValues();
    void ValuesChanged();
    // The same, with the bounds of all the series' values as one pass over XValues and
    // YValues in index order gives them (a point series only), so no redraw needs that pass.
    void ValuesChanged(const RunningBounds& bounds);

    // Look (series_look.h).
    Rgb Color() const { return look_.colour; }  // line / arrow colour
    LineStyle PenStyle() const { return look_.pen; }
    const MarkerStyle& Marker() const { return look_.marker; }
    int PointerSize() const { return look_.marker.size; }  // HorizSize = VertSize
    // Sizes below 1 are rejected (ignored); so is a style of such a size.
    void SetPointerSize(int size);
    void SetMarker(const MarkerStyle& marker);

  private:
    // What is known about the order of the X values.
    enum class Order {
        Ascending,    // they ascend
        SortPending,  // they ascend up to points appended out of order, which wait for the sort
        Unknown,      // values written by index or a NaN X may have broken the order
    };
    bool IsAscending() const;
    void Append(double x, double y, double endX, double endY);
    void InsertInOrder(double x, double y, double endX, double endY);
    void Add(double x, double y, double endX, double endY);
    void Touch() {
        ++revision_;
        knownBounds_.reset();
    }
    template <std::size_t N>
    void AddMany(std::size_t count, const PointSource<N>& source);
    template <std::size_t N>
    bool TrySortedCopy(std::size_t count, const PointSource<N>& source);
    ChartModel& owner_;
    SeriesKind kind_;
    std::string title_;
    bool active_ = true;
    SeriesLook look_;
    using Column = std::vector<double, UninitialisedAllocator<double>>;
    Column x_, y_, endX_, endY_;  // end columns only for arrows
    Order order_ = Order::Ascending;
    std::uint64_t identity_;
    std::uint64_t revision_ = 0;
    std::optional<RunningBounds> knownBounds_;
};

class ChartAxis {
  public:
    explicit ChartAxis(ChartModel& owner) : owner_(owner) {}
    bool Automatic() const { return automatic_; }
    void SetAutomatic(bool automatic);
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    // Fixes the range (Automatic becomes false). A reversed pair is swapped; an infinite or NaN
    // limit throws NumericError and changes nothing.
    void SetMinMax(double minimum, double maximum);
    // The automatic range as the last redraw computed it.
    void SetComputedRange(double minimum, double maximum);

  private:
    ChartModel& owner_;
    bool automatic_ = true;
    double minimum_ = 0;
    double maximum_ = 0;
};

class ChartModel {
  public:
    ChartModel();
    ChartModel(const ChartModel&) = delete;
    ChartModel& operator=(const ChartModel&) = delete;

    // Their looks are kSeries1Look .. kSeries4Look (series_look.h).
    ChartSeries Series1;   // the data points
    ChartSeries Series2;   // the principal component line: dotted, 1 px, no markers
    ChartSeries Series3;   // the projection points
    ChartSeries Series4;   // the projection lines: arrows, 1 px
    ChartAxis BottomAxis;  // the X axis
    ChartAxis LeftAxis;    // the Y axis

    // PlacePendingPoints of every series.
    void PlacePendingPoints();

    // Called once when the model goes from drawn to changed (the widget schedules a paint).
    void SetChangedCallback(std::function<void()> callback);
    void MarkChanged() {
        if (dirty_) return;
        dirty_ = true;
        if (changed_) changed_();
    }
    void MarkDrawn();
    bool Changed() const { return dirty_; }  // changed since the last MarkDrawn

  private:
    std::function<void()> changed_;
    bool dirty_ = false;
};

// Appending is the common case (points in X order, or any point while a sort is pending);
// everything else goes through the general rule in Add.
inline void ChartSeries::AddXY(double x, double y) {
    if (kind_ != SeriesKind::Arrow && x == x &&
        (order_ == Order::SortPending || x_.empty() || !(x < x_.back()))) {
        owner_.MarkChanged();
        Touch();
        x_.push_back(x);
        y_.push_back(y);
        return;
    }
    Add(x, y, x, y);
}

// The number of doubles x with minimum <= x <= maximum, -0 and +0 counted once (an axis shows
// one value for both); 0 when maximum < minimum or either limit is NaN or infinite.
std::uint64_t DoublesInRange(double minimum, double maximum);
// Whether a mouse zoom or scroll may give axis, drawn across pixels pixels, the fixed range
// [minimum, maximum] (a reversed pair is taken swapped): the range it has already is always
// allowed; any other must have width and as many distinct doubles as the axis has pixels, or,
// when its present range has fewer (a narrow fitted range), no fewer than that. So no zoom
// leaves an axis without width or with neighbouring pixels that must show one value.
bool ViewRangeAllowed(const ChartAxis& axis, double minimum, double maximum, std::uint64_t pixels);

// Both axes get the same fixed range: [lo - m, hi + m] over the active point series
// (Series1, Series3), m = |hi - lo| * 0.05; an end beyond the double range becomes the
// largest double of its sign. Throws NumericError (axes unchanged) when the points hold
// infinities.
void FitAxes(ChartModel& model);
// Series2 := the line through the origin along (x, y) across the current axis ranges. A
// direction so steep that y / x overflows is drawn as the vertical line.
void DrawPrincipalComponent(ChartModel& model, double x, double y);
// Marker size of Series1 and Series3.
void SetPointSize(ChartModel& model, int size);
// The marker size for a data set of pointCount points: smaller markers from
// kSmallMarkersFromPoints points on, so that many points stay apart.
inline constexpr std::size_t kSmallMarkersFromPoints = 100;
inline constexpr int kSmallMarkerSize = 2;
inline constexpr int kLargeMarkerSize = 4;
inline constexpr int MarkerSizeFor(std::size_t pointCount) {
    return pointCount >= kSmallMarkersFromPoints ? kSmallMarkerSize : kLargeMarkerSize;
}

}  // namespace morvik::chart
