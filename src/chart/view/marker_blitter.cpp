#include "chart/view/marker_blitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/cpu_features.h"
#include "chart/view/marker_planning.h"
#include "parallel/two_parts.h"

namespace morvik::chart {
namespace {

// Markers larger than this are rare enough to skip the duplicate filter and its buffer.
constexpr int kMaxFilteredSize = 64;
// Below this many points, clearing the filter's buffer costs more than it saves.
constexpr std::size_t kMinFilteredCount = 2048;

struct MarkerRows {
    std::vector<std::uint32_t> outline, middle;  // outline rows, rows through the fill
    MarkerRows(const MarkerShape& shape, const MarkerStyle& style) {
        const int w = shape.before + shape.after + 1;
        const int edge = std::min(shape.outlineWidth, w);
        outline.assign(w, style.outline);
        middle.assign(w, style.fill);
        std::fill_n(middle.begin(), edge, style.outline);
        std::fill_n(middle.end() - edge, edge, style.outline);
    }
};

template <int S>
void BlitWhole(std::uint32_t* topLeft, std::ptrdiff_t stride, std::uint32_t fill,
               std::uint32_t outline) {
    constexpr int kW = 2 * S + 1;
    std::uint32_t* row = topLeft;
    for (int x = 0; x < kW; ++x) row[x] = outline;
    for (int r = 1; r < kW - 1; ++r) {
        row += stride;
        row[0] = outline;
        for (int x = 1; x < kW - 1; ++x) row[x] = fill;
        row[kW - 1] = outline;
    }
    row += stride;
    for (int x = 0; x < kW; ++x) row[x] = outline;
}

using WholeBlitter = void (*)(std::uint32_t*, std::ptrdiff_t, std::uint32_t, std::uint32_t);

WholeBlitter WholeBlitterFor(int size) {
    switch (size) {
        case 1:
            return BlitWhole<1>;
        case 2:
            return BlitWhole<2>;
        case 3:
            return BlitWhole<3>;
        case 4:
            return BlitWhole<4>;
        case 5:
            return BlitWhole<5>;
        case 6:
            return BlitWhole<6>;
        default:
            return nullptr;
    }
}

class Blitter {
  public:
    Blitter(const PixelCanvas& canvas, const MarkerShape& shape, const MarkerStyle& style)
        : c_(canvas),
          shape_(shape),
          style_(style),
          rows_(shape, style),
          whole_(shape.outlineWidth == 1 && shape.before == shape.after
                     ? WholeBlitterFor(shape.before)
                     : nullptr) {}

    void Draw(int cx, int cy) const {
        const int x0 = cx - shape_.before, x1 = cx + shape_.after;
        const int y0 = cy - shape_.before, y1 = cy + shape_.after;
        if (whole_ && x0 >= c_.left && x1 <= c_.right && y0 >= c_.top && y1 <= c_.bottom) {
            whole_(c_.Row(y0) + x0, c_.stride, style_.fill, style_.outline);
            return;
        }
        const int cx0 = std::max(x0, c_.left), cx1 = std::min(x1, c_.right);
        const int cy0 = std::max(y0, c_.top), cy1 = std::min(y1, c_.bottom);
        if (cx0 > cx1 || cy0 > cy1) return;
        const std::size_t bytes = static_cast<std::size_t>(cx1 - cx0 + 1) * sizeof(std::uint32_t);
        const int t = shape_.outlineWidth;
        for (int y = cy0; y <= cy1; ++y) {
            const bool outlineRow = y < y0 + t || y > y1 - t;
            const auto& source = outlineRow ? rows_.outline : rows_.middle;
            std::memcpy(c_.Row(y) + cx0, source.data() + (cx0 - x0), bytes);
        }
    }

  private:
    const PixelCanvas& c_;
    MarkerShape shape_;
    MarkerStyle style_;
    MarkerRows rows_;
    WholeBlitter whole_;
};

}  // namespace

MarkerShape ScaledMarkerShape(int size, double ratio) {
    // At ratio 1 this is the plain 2s+1 square with a one-pixel outline.
    MarkerShape shape;
    shape.outlineWidth = std::max(1, static_cast<int>(std::lround(ratio)));
    const long side = std::max(std::lround((2.0 * size + 1) * ratio), 2L * shape.outlineWidth + 1);
    shape.before = static_cast<int>(side / 2);
    shape.after = static_cast<int>(side - 1 - shape.before);
    shape.shift = side % 2 == 0 ? 0.5 : 0.0;
    return shape;
}

MarkerPlanner::MarkerPlanner(const PixelCanvas& canvas, const AxisMapping& x, const AxisMapping& y,
                             std::size_t n, bool twoParts, int size, double ratio,
                             MarkerScratch& scratch, MarkerPlan& plan)
    : scratch_(scratch), plan_(plan), partCount_(twoParts ? 2 : 1) {
    for (int p = 0; p < partCount_; ++p) {
        Part& part = parts_[static_cast<std::size_t>(p)];
        part.begin = twoParts ? PartBegin(n, p) : 0;
        part.next = twoParts ? PartEnd(n, p) : n;
    }
    plan.size = size;
    plan.ratio = ratio;
    plan.centres.clear();
    active_ = !canvas.Empty() && n > 0 && size >= 1 && ratio > 0;
    if (!active_) return;
    const MarkerShape shape = ScaledMarkerShape(size, ratio);
    const int areaLeft = canvas.left - shape.after, areaTop = canvas.top - shape.after;
    const int areaWidth = canvas.right - canvas.left + 1 + shape.before + shape.after;
    const int areaHeight = canvas.bottom - canvas.top + 1 + shape.before + shape.after;
    plan.areaLeft = areaLeft;
    plan.areaTop = areaTop;
    plan.areaWidth = areaWidth;
    // An even side rounds positions half a pixel further on, folded into the mappings so the
    // per-point work is the same for every side.
    auto shifted = [&](const AxisMapping& m) {
        if (shape.shift == 0) return m;
        return AxisMapping(m.Minimum(), m.Maximum(), m.PixelAtMin() + shape.shift,
                           m.PixelAtMax() + shape.shift);
    };
    grid_.x = shifted(x).PixelTerms();
    grid_.y = shifted(y).PixelTerms();
    grid_.loX = areaLeft - 1.0;
    grid_.hiX = areaLeft + areaWidth + 1.0;
    grid_.loY = areaTop - 1.0;
    grid_.hiY = areaTop + areaHeight + 1.0;
    grid_.left = areaLeft;
    grid_.top = areaTop;
    grid_.width = static_cast<unsigned>(areaWidth);
    grid_.height = static_cast<unsigned>(areaHeight);
    areaSize_ = static_cast<std::size_t>(areaWidth) * areaHeight;
    filtered_ = std::max(shape.before, shape.after) <= kMaxFilteredSize && n >= kMinFilteredCount;
    wide_ = cpu::HasAvx512();
    if (!filtered_) {
        for (auto& centres : scratch.centres) centres.clear();
        return;
    }
    // Room for every centre the area can hold, asked for here once: growing by doubling would
    // touch up to twice the memory, and on the second thread in an arena of its own. Each
    // part's room holds one more centre than the area (see Take).
    for (int p = 0; p < partCount_; ++p) {
        const auto i = static_cast<std::size_t>(p);
        auto& centres = scratch.centres[i];
        centres.clear();
        centres.resize(std::min(areaSize_, parts_[i].next - parts_[i].begin) + 1);
        scratch.covered[i].resize(areaSize_ + kSeenReadPast);  // see WalkCentresWide
    }
    plan.centres.reserve(std::min(areaSize_, n));
}

void MarkerPlanner::Take(int p, std::size_t first, std::span<const double> xs,
                         std::span<const double> ys) {
    if (p < 0 || p >= partCount_) return;
    const auto index = static_cast<std::size_t>(p);
    Part& part = parts_[index];
    const std::size_t count = xs.size();
    // A block out of the order PositionSink sets out leaves the part unplanned.
    if (part.broken || ys.size() != count || first < part.begin || part.next - first != count) {
        part.broken = true;
        return;
    }
    part.next = first;
    if (!active_) return;
    auto& centres = scratch_.centres[index];
    const double* const x = xs.data();
    const double* const y = ys.data();
    if (!filtered_) {
        // The grid in a local: the stores below may alias anything reached through members,
        // which would then be loaded again for every point.
        const CentreGrid grid = grid_;
        for (std::size_t i = count; i-- > 0;) {
            std::int32_t offset;
            if (grid.Offset(x[i], y[i], offset)) centres.push_back(offset);
        }
        return;
    }
    // A marker drawn later at the same centre covers an earlier one completely, so only the
    // last marker at each centre is drawn. Walking the points backwards finds those; Finish
    // reverses the walk to keep the point order.
    auto& covered = scratch_.covered[index];
    if (!part.cleared) {
        std::fill(covered.begin(), covered.end(), std::uint8_t{0});
        part.cleared = true;
    }
    // The room has one centre more than the area holds, for the centre the walk writes
    // after the last one it keeps.
    part.kept += (wide_ ? WalkCentresWide : WalkCentres)(
        grid_, x, y, count, centres.data() + part.kept, covered.data());
}

bool MarkerPlanner::Finish() {
    plan_.centres.clear();
    for (int p = 0; p < partCount_; ++p) {
        const Part& part = parts_[static_cast<std::size_t>(p)];
        if (part.broken || part.next != part.begin) return false;
    }
    if (!active_) return true;
    const bool twoParts = partCount_ == 2;
    const auto centresOf = [&](std::size_t i) {
        const auto& centres = scratch_.centres[i];
        return std::span<const std::int32_t>(centres.data(),
                                             filtered_ ? parts_[i].kept : centres.size());
    };
    // The first part's markers that the second part draws over again are left out.
    const auto first = centresOf(0);
    const bool secondCovers = twoParts && filtered_ && parts_[1].cleared;
    const std::uint8_t* const laterCovered = scratch_.covered[1].data();
    for (auto it = first.rbegin(); it != first.rend(); ++it)
        if (!secondCovers || !laterCovered[static_cast<std::size_t>(*it)])
            plan_.centres.push_back(*it);
    if (twoParts) {
        const auto second = centresOf(1);
        plan_.centres.insert(plan_.centres.end(), second.rbegin(), second.rend());
    }
    return true;
}

void PlanMarkers(const PixelCanvas& canvas, const AxisMapping& x, const AxisMapping& y,
                 std::span<const double> xs, std::span<const double> ys, int size,
                 MarkerScratch& scratch, MarkerPlan& plan, double ratio) {
    const std::size_t n = std::min(xs.size(), ys.size());
    const bool split = n >= kTwoPartsMinimum;
    MarkerPlanner planner(canvas, x, y, n, split, size, ratio, scratch, plan);
    RunInTwoParts(split, [&](int part) {
        if (!split && part == 1) return;
        const std::size_t begin = split ? PartBegin(n, part) : 0;
        const std::size_t end = split ? PartEnd(n, part) : n;
        planner.Take(part, begin, xs.subspan(begin, end - begin), ys.subspan(begin, end - begin));
    });
    planner.Finish();
}

void DrawPlannedMarkers(const PixelCanvas& canvas, const MarkerPlan& plan,
                        const MarkerStyle& style) {
    if (canvas.Empty() || plan.centres.empty()) return;
    const Blitter blitter(canvas, ScaledMarkerShape(plan.size, plan.ratio), style);
    for (const std::int32_t key : plan.centres)
        blitter.Draw(key % plan.areaWidth + plan.areaLeft, key / plan.areaWidth + plan.areaTop);
}

void DrawMarkers(const PixelCanvas& canvas, const AxisMapping& x, const AxisMapping& y,
                 std::span<const double> xs, std::span<const double> ys, const MarkerStyle& style,
                 MarkerScratch& scratch, double ratio) {
    MarkerPlan plan;
    PlanMarkers(canvas, x, y, xs, ys, style.size, scratch, plan, ratio);
    DrawPlannedMarkers(canvas, plan, style);
}

}  // namespace morvik::chart
