#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "chart/model/chart_model.h"
#include "chart/model/stable_order.h"

namespace morvik::chart {

namespace {
std::uint64_t NewSeriesIdentity() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
}  // namespace

ChartSeries::ChartSeries(ChartModel& owner, SeriesKind kind, std::string title,
                         const SeriesLook& look)
    : owner_(owner),
      kind_(kind),
      title_(std::move(title)),
      look_(look),
      identity_(NewSeriesIdentity()) {}

void ChartSeries::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    owner_.MarkChanged();
}

void ChartSeries::Clear() {
    x_.clear();
    y_.clear();
    endX_.clear();
    endY_.clear();
    order_ = Order::Ascending;
    Touch();
    owner_.MarkChanged();
}

// Points arriving in ascending X are appended. While the series is ascending, a point with a
// smaller X is appended too and waits for PlacePendingPoints: one stable sort by X yields
// exactly the positions of inserting each point after the last one with an X not greater than
// its own, without moving the tail for every point. A series whose order values written by
// index (or a NaN X) have broken gets the literal insertion instead.
void ChartSeries::Add(double x, double y, double endX, double endY) {
    owner_.MarkChanged();
    const bool isNaN = x != x;
    if (order_ == Order::SortPending && !isNaN) {
        Append(x, y, endX, endY);
        return;
    }
    PlacePendingPoints();  // NaN is never sorted: the points before it take their places first
    if (x_.empty() || !(x < x_.back())) {
        if (isNaN) order_ = Order::Unknown;
        Append(x, y, endX, endY);
        return;
    }
    if (order_ == Order::Unknown && IsAscending()) order_ = Order::Ascending;
    if (order_ == Order::Ascending) {
        order_ = Order::SortPending;
        Append(x, y, endX, endY);
        return;
    }
    InsertInOrder(x, y, endX, endY);
}

void ChartSeries::AddXYs(std::size_t count, const PointSource<2>& source) {
    AddMany(count, source);
}

void ChartSeries::AddArrows(std::size_t count, const PointSource<4>& source) {
    AddMany(count, source);
}

void ChartSeries::AddPoints(std::span<const DataVector> points, const PointsSurvey* survey) {
    if (points.empty()) return;
    if (!x_.empty() || kind_ == SeriesKind::Arrow) {
        AddXYs(points.size(), PointsOf(points));
        return;
    }
    owner_.MarkChanged();
    const PointsSurvey surveyed =
        survey != nullptr && survey->count == points.size() ? *survey : SurveyPoints(points);
    try {
        x_.resize(points.size());
        y_.resize(points.size());
        Touch();
        if (!StableSortedCopy(points, surveyed.x, {x_, y_})) {
            // An X is NaN: such points take the general rule.
            Clear();
            AddXYs(points.size(), PointsOf(points));
            return;
        }
    } catch (...) {
        Clear();
        throw;
    }
    order_ = Order::Ascending;
    knownBounds_ = surveyed.SortedBounds();
}

template <std::size_t N>
void ChartSeries::AddMany(std::size_t count, const PointSource<N>& source) {
    if (count == 0) return;
    owner_.MarkChanged();
    const bool matchingKind = (N == 4) == (kind_ == SeriesKind::Arrow);
    if (x_.empty() && matchingKind && TrySortedCopy(count, source)) return;
    // One point at a time: the general rule, whatever the series holds.
    ForEachBlock(source, 0, count, [&](std::size_t n, const std::array<double*, N>& block) {
        for (std::size_t k = 0; k < n; ++k) {
            if constexpr (N == 4)
                Add(block[0][k], block[1][k], block[2][k], block[3][k]);
            else
                Add(block[0][k], block[1][k], block[0][k], block[1][k]);
        }
    });
}

// False, with the series left empty, when an X is NaN: such points take the general rule.
template <std::size_t N>
bool ChartSeries::TrySortedCopy(std::size_t count, const PointSource<N>& source) {
    std::array<Column*, 4> all = {&x_, &y_, &endX_, &endY_};
    std::array<std::span<double>, N> columns;
    try {
        for (std::size_t c = 0; c < N; ++c) {
            all[c]->resize(count);
            columns[c] = *all[c];
        }
        Touch();
        if (StableSortedCopy(count, source, columns)) {
            order_ = Order::Ascending;
            return true;
        }
    } catch (...) {
        Clear();
        throw;
    }
    Clear();
    return false;
}

void ChartSeries::Append(double x, double y, double endX, double endY) {
    Touch();
    x_.push_back(x);
    y_.push_back(y);
    if (kind_ == SeriesKind::Arrow) {
        endX_.push_back(endX);
        endY_.push_back(endY);
    }
}

void ChartSeries::InsertInOrder(double x, double y, double endX, double endY) {
    Touch();
    std::size_t at = x_.size();
    while (at > 0 && !(x_[at - 1] <= x)) --at;
    x_.insert(x_.begin() + static_cast<std::ptrdiff_t>(at), x);
    y_.insert(y_.begin() + static_cast<std::ptrdiff_t>(at), y);
    if (kind_ == SeriesKind::Arrow) {
        endX_.insert(endX_.begin() + static_cast<std::ptrdiff_t>(at), endX);
        endY_.insert(endY_.begin() + static_cast<std::ptrdiff_t>(at), endY);
    }
}

bool ChartSeries::IsAscending() const {
    for (std::size_t i = 1; i < x_.size(); ++i)
        if (!(x_[i - 1] <= x_[i])) return false;
    return x_.empty() || x_[0] == x_[0];
}

void ChartSeries::PlacePendingPoints() {
    if (order_ != Order::SortPending) return;
    Touch();
    if (kind_ == SeriesKind::Arrow)
        StableSortByX(x_, y_, endX_, endY_);
    else
        StableSortByX(x_, y_);
    order_ = Order::Ascending;
}

std::span<const double> ChartSeries::EndXValues() const {
    return kind_ == SeriesKind::Arrow ? std::span<const double>(endX_) : x_;
}

std::span<const double> ChartSeries::EndYValues() const {
    return kind_ == SeriesKind::Arrow ? std::span<const double>(endY_) : y_;
}

std::span<double> ChartSeries::WritableXValues() {
    PlacePendingPoints();
    order_ = Order::Unknown;  // the caller may write anything
    Touch();
    return x_;
}

std::span<double> ChartSeries::WritableYValues() {
    PlacePendingPoints();
    Touch();
    return y_;
}

void ChartSeries::ValuesChanged() {
    Touch();
    owner_.MarkChanged();
}

void ChartSeries::ValuesChanged(const RunningBounds& bounds) {
    ValuesChanged();
    if (kind_ != SeriesKind::Arrow) knownBounds_ = bounds;
}

ValueBounds ChartSeries::Bounds() const {
    RunningBounds a;
    if (knownBounds_) {
        a = *knownBounds_;
    } else {
        a.Add(x_, y_);
        a.Add(endX_, endY_);
    }
    ValueBounds b;
    if (!a.Empty()) b = {false, a.minX, a.maxX, a.minY, a.maxY};
    return b;
}

void ChartSeries::SetPointerSize(int size) {
    MarkerStyle marker = look_.marker;
    marker.size = size;
    SetMarker(marker);
}

void ChartSeries::SetMarker(const MarkerStyle& marker) {
    if (marker.size < 1 || marker == look_.marker) return;
    look_.marker = marker;
    owner_.MarkChanged();
}

}  // namespace morvik::chart
