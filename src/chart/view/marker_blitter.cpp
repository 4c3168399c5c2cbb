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

void PlanMarkers(const PixelCanvas& canvas, const AxisMapping& x, const AxisMapping& y,
                 std::span<const double> xs, std::span<const double> ys, int size,
                 MarkerScratch& scratch, MarkerPlan& plan, double ratio) {
    plan.size = size;
    plan.ratio = ratio;
    plan.centres.clear();
    const std::size_t n = std::min(xs.size(), ys.size());
    if (canvas.Empty() || n == 0 || size < 1 || !(ratio > 0)) return;
    const MarkerShape shape = ScaledMarkerShape(size, ratio);
    // The centres whose marker can touch the clip rectangle. Positions are range-checked as
    // doubles before rounding, so huge, infinite and NaN positions never reach an int.
    const int areaLeft = canvas.left - shape.after, areaTop = canvas.top - shape.after;
    const int areaWidth = canvas.right - canvas.left + 1 + shape.before + shape.after;
    const int areaHeight = canvas.bottom - canvas.top + 1 + shape.before + shape.after;
    plan.areaLeft = areaLeft;
    plan.areaTop = areaTop;
    plan.areaWidth = areaWidth;
    const double loX = areaLeft - 1.0, hiX = areaLeft + areaWidth + 1.0;
    const double loY = areaTop - 1.0, hiY = areaTop + areaHeight + 1.0;
    // An even side rounds positions half a pixel further on, folded into the mappings so the
    // per-point work is the same for every side.
    auto shifted = [&](const AxisMapping& m) {
        if (shape.shift == 0) return m;
        return AxisMapping(m.Minimum(), m.Maximum(), m.PixelAtMin() + shape.shift,
                           m.PixelAtMax() + shape.shift);
    };
    const AxisMapping mx = shifted(x), my = shifted(y);
    auto centreKey = [&](std::size_t i) -> int {
        const double px = mx.ToPixel(xs[i]), py = my.ToPixel(ys[i]);
        if (!(px > loX && px < hiX && py > loY && py < hiY)) return -1;
        const unsigned cx = static_cast<unsigned>(RoundPixel(px) - areaLeft);
        const unsigned cy = static_cast<unsigned>(RoundPixel(py) - areaTop);
        if (cx >= static_cast<unsigned>(areaWidth) || cy >= static_cast<unsigned>(areaHeight))
            return -1;
        return static_cast<int>(cy) * areaWidth + static_cast<int>(cx);
    };

    if (std::max(shape.before, shape.after) > kMaxFilteredSize || n < kMinFilteredCount) {
        for (std::size_t i = 0; i < n; ++i) {
            const int key = centreKey(i);
            if (key >= 0) plan.centres.push_back(key);
        }
        return;
    }
    // A marker drawn later at the same centre covers an earlier one completely, so only the
    // last marker at each centre is drawn. Walking the points backwards finds those (each half
    // of a large series on a thread of its own); reversing that walk keeps the point order.
    const std::size_t areaSize = static_cast<std::size_t>(areaWidth) * areaHeight;
    const bool split = n >= kTwoPartsMinimum;
    // Room for every centre the area can hold, asked for here once: growing by doubling would
    // touch up to twice the memory, and on the second thread in an arena of its own.
    for (auto& centres : scratch.centres) {
        centres.clear();
        centres.reserve(std::min(areaSize, n) + 1);
    }
    plan.centres.reserve(std::min(areaSize, n));
    const CentreWalk walk{mx.PixelTerms(),
                          my.PixelTerms(),
                          xs.data(),
                          ys.data(),
                          loX,
                          hiX,
                          loY,
                          hiY,
                          areaLeft,
                          areaTop,
                          static_cast<unsigned>(areaWidth),
                          static_cast<unsigned>(areaHeight)};
    const bool wide = cpu::HasAvx512();
    RunInTwoParts(split, [&](int part) {
        if (!split && part == 1) return;
        auto& covered = scratch.covered[static_cast<std::size_t>(part)];
        auto& centres = scratch.centres[static_cast<std::size_t>(part)];
        covered.assign(areaSize, 0);
        const std::size_t begin = split ? PartBegin(n, part) : 0;
        const std::size_t end = split ? PartEnd(n, part) : n;
        // Room for one more centre than the area holds: each point's centre is written at the
        // end and kept only when its pixel was not covered yet, without a branch on that (it
        // follows the data, so a branch would often be mispredicted).
        centres.resize(std::min(areaSize, end - begin) + 1);
        const std::size_t kept = (wide ? WalkCentresWide : WalkCentres)(
            walk, begin, end, centres.data(), covered.data());
        centres.resize(kept);
    });
    // The first half's markers that the second half draws over again are left out.
    const auto& laterCovered = scratch.covered[1];
    for (auto it = scratch.centres[0].rbegin(); it != scratch.centres[0].rend(); ++it)
        if (!split || !laterCovered[static_cast<std::size_t>(*it)]) plan.centres.push_back(*it);
    if (split)
        plan.centres.insert(plan.centres.end(), scratch.centres[1].rbegin(),
                            scratch.centres[1].rend());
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
