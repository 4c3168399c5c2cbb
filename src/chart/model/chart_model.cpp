/*
 * Axis setters report to their owning model through MarkChanged, which calls the changed callback
 * only on the first change after MarkDrawn. DoublesInRange counts distinct doubles by ordered
 * keys, and ViewRangeAllowed uses that count to accept or refuse a zoom range.
 */
#include "chart/model/chart_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "analysis/numeric_error.h"
#include "chart/model/stable_order.h"

namespace morvik::chart {

void ChartAxis::SetAutomatic(bool automatic) {
    automatic_ = automatic;
    owner_.MarkChanged();
}

// Both limits are checked before any member is written, so a throw leaves the axis unchanged; (5,
// 1) becomes [1, 5].
void ChartAxis::SetMinMax(double minimum, double maximum) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum)) throw NumericError();
    if (maximum < minimum) std::swap(minimum, maximum);
    automatic_ = false;
    minimum_ = minimum;
    maximum_ = maximum;
    owner_.MarkChanged();
}

// Unlike SetMinMax, this does not check finiteness, does not clear automatic_ and does not mark
// the model changed.
void ChartAxis::SetComputedRange(double minimum, double maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

std::uint64_t DoublesInRange(double minimum, double maximum) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || maximum < minimum) return 0;
    // Neighbouring doubles have neighbouring keys, except across zero: -0 shares +0's key, and
    // the key it would have had lies unused between the negative doubles and zero. At most
    // 2 * 0x7FEFFFFFFFFFFFFF + 1: the count fits in an unsigned 64-bit integer.
    const std::uint64_t unusedKey = minimum < 0 && maximum >= 0 ? 1 : 0;
    // For [-0, +0], minimum < 0 is false, so no key is subtracted and the shared key counts once,
    // giving 1.
    return OrderedKey(maximum) - OrderedKey(minimum) + 1 - unusedKey;
}

bool ViewRangeAllowed(const ChartAxis& axis, double minimum, double maximum, std::uint64_t pixels) {
    if (maximum < minimum) std::swap(minimum, maximum);
    if (minimum == axis.Minimum() && maximum == axis.Maximum()) return true;
    const std::uint64_t doubles = DoublesInRange(minimum, maximum);
    if (doubles < 2) return false;  // no width (or not finite)
    // With 800 pixels and a present range of 10 doubles, any range of at least 10 doubles passes.
    return doubles >= std::min(pixels, DoublesInRange(axis.Minimum(), axis.Maximum()));
}

ChartModel::ChartModel()
    : Series1(*this, SeriesKind::Point, "(Series1) DataSeries, points", kSeries1Look),
      Series2(*this, SeriesKind::Line, "(Series2) PrincipalComponent, line", kSeries2Look),
      Series3(*this, SeriesKind::Point, "(Series3) Projection Series, points", kSeries3Look),
      Series4(*this, SeriesKind::Arrow, "(Series4) Projection lines, (arrow series)", kSeries4Look),
      BottomAxis(*this),
      LeftAxis(*this) {}

void ChartModel::SetChangedCallback(std::function<void()> callback) {
    changed_ = std::move(callback);
}

void ChartModel::PlacePendingPoints() {
    // If one series throws std::bad_alloc, the series after it stay unplaced.
    for (ChartSeries* series : {&Series1, &Series2, &Series3, &Series4})
        series->PlacePendingPoints();
}

void ChartModel::MarkDrawn() {
    // Once this is cleared, the next MarkChanged calls the callback again.
    dirty_ = false;
}

}  // namespace morvik::chart
