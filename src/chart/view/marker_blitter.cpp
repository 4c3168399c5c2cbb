#include "chart/view/marker_blitter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "analysis/cpu_features.h"
#include "chart/view/marker_planning.h"
#include "chart/view/marker_rows.h"
#include "parallel/two_parts.h"

namespace morvik::chart {
namespace {

// Markers larger than this are rare enough to skip the duplicate filter and its buffer.
constexpr int kMaxFilteredSize = 64;
// Below this many points, clearing the filter's buffer costs more than it saves.
constexpr std::size_t kMinFilteredCount = 2048;

// Sizes up to this have a whole-marker blitter of their own, which draws almost every marker of
// a chart; larger ones are rare.
constexpr int kMaxWholeSize = 6;

// A marker of the unscaled box of Size, drawn whole: MarkerRowOf's rows, known when compiling,
// so each run is a few plain stores.
template <MarkerShape Shape, int Size, int Row>
[[gnu::always_inline]] inline void BlitWholeRow(std::uint32_t* row, std::uint32_t fill,
                                                std::uint32_t outline) {
    constexpr MarkerBox kBox = UnscaledMarkerBox(Size);
    constexpr MarkerRow kRow = MarkerRowOf(Shape, kBox, Row);
    WriteMarkerRow(kRow, 0, kBox.Side(), row, fill, outline);
}

template <MarkerShape Shape, int Size, int... Row>
[[gnu::always_inline]] inline void BlitWholeRows(std::uint32_t* topLeft, std::ptrdiff_t stride,
                                                 std::uint32_t fill, std::uint32_t outline,
                                                 std::integer_sequence<int, Row...>) {
    (BlitWholeRow<Shape, Size, Row>(topLeft + Row * stride, fill, outline), ...);
}

template <MarkerShape Shape, int Size>
void BlitWhole(std::uint32_t* topLeft, std::ptrdiff_t stride, std::uint32_t fill,
               std::uint32_t outline) {
    BlitWholeRows<Shape, Size>(topLeft, stride, fill, outline,
                               std::make_integer_sequence<int, UnscaledMarkerBox(Size).Side()>{});
}

using WholeBlitter = void (*)(std::uint32_t*, std::ptrdiff_t, std::uint32_t, std::uint32_t);

template <MarkerShape Shape, int... Size>
constexpr std::array<WholeBlitter, sizeof...(Size)> WholeBlitters(
    std::integer_sequence<int, Size...>) {
    return {BlitWhole<Shape, Size + 1>...};
}

// The whole-marker blitters of Shape for the sizes 1 to kMaxWholeSize.
template <MarkerShape Shape>
WholeBlitter WholeBlitterOfSize(int size) {
    static constexpr auto kBySize =
        WholeBlitters<Shape>(std::make_integer_sequence<int, kMaxWholeSize>{});
    return size >= 1 && size <= kMaxWholeSize ? kBySize[static_cast<std::size_t>(size - 1)]
                                              : nullptr;
}

// The whole-marker blitter of a marker in box, if there is one: for the unscaled box of a
// small size.
WholeBlitter WholeBlitterFor(MarkerShape shape, const MarkerBox& box) {
    if (box != UnscaledMarkerBox(box.before)) return nullptr;
    switch (shape) {
        case MarkerShape::Square:
            return WholeBlitterOfSize<MarkerShape::Square>(box.before);
    }
    return nullptr;
}

class Blitter {
  public:
    Blitter(const PixelCanvas& canvas, const MarkerBox& box, const MarkerStyle& style)
        : c_(canvas),
          box_(box),
          shape_(style.shape),
          fill_(PixelOf(style.fill)),
          outline_(PixelOf(style.outline)),
          whole_(WholeBlitterFor(style.shape, box)) {}

    void Draw(int cx, int cy) const {
        const int x0 = cx - box_.before, x1 = cx + box_.after;
        const int y0 = cy - box_.before, y1 = cy + box_.after;
        if (whole_ && x0 >= c_.left && x1 <= c_.right && y0 >= c_.top && y1 <= c_.bottom) {
            whole_(c_.Row(y0) + x0, c_.stride, fill_, outline_);
            return;
        }
        const int cx0 = std::max(x0, c_.left), cx1 = std::min(x1, c_.right);
        const int cy0 = std::max(y0, c_.top), cy1 = std::min(y1, c_.bottom);
        if (cx0 > cx1 || cy0 > cy1) return;
        for (int y = cy0; y <= cy1; ++y)
            WriteMarkerRow(MarkerRowOf(shape_, box_, y - y0), cx0 - x0, cx1 - x0 + 1,
                           c_.Row(y) + cx0, fill_, outline_);
    }

  private:
    const PixelCanvas& c_;
    MarkerBox box_;
    MarkerShape shape_;
    std::uint32_t fill_, outline_;
    WholeBlitter whole_;
};

}  // namespace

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
    const MarkerBox box = ScaledMarkerBox(size, ratio);
    const int areaLeft = canvas.left - box.after, areaTop = canvas.top - box.after;
    const int areaWidth = canvas.right - canvas.left + 1 + box.before + box.after;
    const int areaHeight = canvas.bottom - canvas.top + 1 + box.before + box.after;
    plan.areaLeft = areaLeft;
    plan.areaTop = areaTop;
    plan.areaWidth = areaWidth;
    // An even side rounds positions half a pixel further on, folded into the mappings so the
    // per-point work is the same for every side.
    auto shifted = [&](const AxisMapping& m) {
        if (box.shift == 0) return m;
        return AxisMapping(m.Minimum(), m.Maximum(), m.PixelAtMin() + box.shift,
                           m.PixelAtMax() + box.shift);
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
    filtered_ = std::max(box.before, box.after) <= kMaxFilteredSize && n >= kMinFilteredCount;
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
    const Blitter blitter(canvas, ScaledMarkerBox(plan.size, plan.ratio), style);
    for (const std::int32_t key : plan.centres)
        blitter.Draw(key % plan.areaWidth + plan.areaLeft, key / plan.areaWidth + plan.areaTop);
}

}  // namespace morvik::chart
