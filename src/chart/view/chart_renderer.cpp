#include "chart/view/chart_renderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/extended.h"
#include "chart/view/axis_labels.h"
#include "chart/view/line_rasteriser.h"
#include "chart/view/pixel_canvas.h"

namespace morvik::chart {
namespace {

constexpr int kOuterMargin = 8;  // between the widget border and labels or plot
constexpr int kTickLength = 4;
constexpr int kLabelGap = 2;  // between a tick and its label
constexpr int kMinPlotSide = 2;
const QColor kGridColor(160, 160, 160);
const QColor kFrameColor(0, 0, 0);
const QColor kBevelShadow(128, 128, 128);

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

double ClampToDouble(Extended v) {
    constexpr Extended kMax = std::numeric_limits<double>::max();
    return static_cast<double>(std::clamp(v, -kMax, kMax));
}

// The bounds of the four series in series order; those of an inactive series are empty.
using SeriesBounds = std::array<ValueBounds, 4>;

SeriesBounds BoundsOfActiveSeries(const ChartModel& model) {
    SeriesBounds bounds;
    const ChartSeries* series[] = {&model.Series1, &model.Series2, &model.Series3, &model.Series4};
    for (std::size_t i = 0; i < bounds.size(); ++i)
        if (series[i]->Active()) bounds[i] = series[i]->Bounds();
    return bounds;
}

std::vector<QString> Labels(const std::vector<double>& ticks, const QLocale& locale) {
    std::vector<QString> labels;
    labels.reserve(ticks.size());
    for (double t : ticks) labels.push_back(AxisLabel(t, locale));
    return labels;
}

int WidestLabel(const std::vector<QString>& labels, const QFontMetrics& fm) {
    int widest = 0;
    for (const QString& l : labels) widest = std::max(widest, fm.horizontalAdvance(l));
    return widest;
}

// The series drawn straight in device pixels: the layout's mappings scaled to the image's
// pixel density, and the plot rectangle in device pixels as the clip.
struct DeviceDrawing {
    double ratio = 1;
    PixelCanvas canvas;
    AxisMapping x, y;
    int penWidth = 1;  // device pixels of a one-pixel line
};

DeviceDrawing DeviceDrawingOf(QImage& image, const ChartLayout& layout) {
    DeviceDrawing d;
    d.ratio = image.devicePixelRatio();
    const double r = d.ratio;
    // Pixel i covers [i * r, (i + 1) * r) in device pixels.
    auto first = [r](int i) { return static_cast<int>(std::lround(i * r)); };
    auto last = [r](int i) { return static_cast<int>(std::lround((i + 1) * r)) - 1; };
    d.canvas.bits = reinterpret_cast<std::uint32_t*>(image.bits());
    d.canvas.stride = image.bytesPerLine() / static_cast<int>(sizeof(std::uint32_t));
    d.canvas.left = std::max(0, first(layout.plot.left()));
    d.canvas.top = std::max(0, first(layout.plot.top()));
    d.canvas.right = std::min(image.width() - 1, last(layout.plot.right()));
    d.canvas.bottom = std::min(image.height() - 1, last(layout.plot.bottom()));
    d.x = layout.x.Scaled(r);
    d.y = layout.y.Scaled(r);
    d.penWidth = std::max(1, static_cast<int>(std::lround(r)));
    return d;
}

void DrawLineSeries(QImage& image, const ChartSeries& series, const DeviceDrawing& d) {
    const auto xs = series.XValues();
    const auto ys = series.YValues();
    if (xs.size() < 2) return;
    // A view of the same pixels without the density, so QPainter works in device pixels and
    // the line passes exactly through the markers placed on it.
    QImage device(image.bits(), image.width(), image.height(), image.bytesPerLine(),
                  image.format());
    QPainter painter(&device);
    const QRect clip(QPoint(d.canvas.left, d.canvas.top), QPoint(d.canvas.right, d.canvas.bottom));
    painter.setClipRect(clip);
    painter.setPen(QPen(ToQColor(series.Color()), d.penWidth,
                        series.PenStyle() == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine));
    const QRectF guard = QRectF(clip).adjusted(-16, -16, 16, 16);
    for (std::size_t i = 1; i < xs.size(); ++i) {
        double x0 = d.x.ToPixel(xs[i - 1]), y0 = d.y.ToPixel(ys[i - 1]);
        double x1 = d.x.ToPixel(xs[i]), y1 = d.y.ToPixel(ys[i]);
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
            continue;
        // Cut back only far-out ends, so the dot pattern keeps its phase in the usual case.
        constexpr double kFar = 1e6;
        if (std::fabs(x0) > kFar || std::fabs(y0) > kFar || std::fabs(x1) > kFar ||
            std::fabs(y1) > kFar) {
            if (!ClipSegment(x0, y0, x1, y1, guard.left(), guard.top(), guard.right(),
                             guard.bottom()))
                continue;
        }
        painter.drawLine(QPoint(RoundPixel(x0), RoundPixel(y0)),
                         QPoint(RoundPixel(x1), RoundPixel(y1)));
    }
}

void DrawArrowSeries(const ChartSeries& series, const DeviceDrawing& d) {
    DrawSegments(d.canvas, d.x, d.y, series.XValues(), series.YValues(), series.EndXValues(),
                 series.EndYValues(), PixelOf(series.Color()), d.penWidth);
}

// The automatic range of one axis for a plot of lengthPixels: the bounds of the active series,
// widened at each end by the marker size plus one pixel when a point series is shown.
AxisRange AutomaticRange(const ChartModel& model, const SeriesBounds& bounds, bool vertical,
                         int lengthPixels) {
    bool any = false;
    double lo = 0, hi = 0;
    int pointerSize = 0;  // largest marker among the shown, non-empty point series
    const ChartSeries* series[] = {&model.Series1, &model.Series2, &model.Series3, &model.Series4};
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        const ChartSeries* s = series[i];
        if (!s->Active()) continue;
        const ValueBounds& b = bounds[i];
        if (b.empty) continue;
        const double sMin = vertical ? b.minY : b.minX, sMax = vertical ? b.maxY : b.maxX;
        lo = any ? std::min(lo, sMin) : sMin;
        hi = any ? std::max(hi, sMax) : sMax;
        any = true;
        if (s->Kind() == SeriesKind::Point) pointerSize = std::max(pointerSize, s->PointerSize());
    }
    lo = ClampToDouble(lo);
    hi = ClampToDouble(hi);
    // Widen so the markers at the extremes are drawn whole: the extreme values land pad pixels
    // inside the plot's ends.
    const int pad = pointerSize > 0 ? pointerSize + 1 : 0;
    const int usable = lengthPixels - 2 * pad;
    if (pad > 0 && hi > lo && usable > 0) {
        const Extended perPixel = (Extended(hi) - lo) / usable;
        const double newLo = ClampToDouble(lo - pad * perPixel);
        hi = ClampToDouble(hi + pad * perPixel);
        lo = newLo;
    }
    return {lo, hi};
}

// The range each axis shows; one pass over the points gives the bounds for both axes.
class AxisRanges {
  public:
    explicit AxisRanges(const ChartModel& model) : model_(model) {}
    AxisRange Of(const ChartAxis& axis, bool vertical, int lengthPixels,
                 std::optional<AxisRange>& automatic) {
        if (!axis.Automatic()) return {axis.Minimum(), axis.Maximum()};
        if (!bounds_) bounds_ = BoundsOfActiveSeries(model_);
        automatic = AutomaticRange(model_, *bounds_, vertical, lengthPixels);
        return *automatic;
    }

  private:
    const ChartModel& model_;
    std::optional<SeriesBounds> bounds_;
};

// The tick positions as pixel rows or columns, limited to where int arithmetic is safe.
std::vector<int> TickPixels(const std::vector<double>& ticks, const AxisMapping& mapping) {
    std::vector<int> pixels;
    pixels.reserve(ticks.size());
    for (double t : ticks) pixels.push_back(RoundPixel(std::clamp(mapping.ToPixel(t), -1e6, 1e6)));
    return pixels;
}

}  // namespace

ChartLayout LayoutChart(const ChartModel& model, QSize size, const QFontMetrics& fm,
                        const QLocale& locale) {
    ChartLayout layout;
    layout.size = size;
    const int labelHeight = fm.height();
    const int width = size.width();
    const int height = size.height();

    // Vertical extent first: the left margin depends on the Y labels, which depend on the
    // Y range, which (when automatic) depends on the plot height.
    const int top = kOuterMargin + labelHeight / 2;
    const int bottom = height - 1 - (kOuterMargin + labelHeight + kLabelGap + kTickLength + 1);
    if (bottom - top < kMinPlotSide) return layout;
    AxisRanges ranges(model);
    const AxisRange yRange = ranges.Of(model.LeftAxis, true, bottom - top, layout.automaticY);
    const std::vector<double> yTicks =
        AxisTicks(yRange.minimum, yRange.maximum, bottom - top, labelHeight * 2.0);
    layout.yLabels = Labels(yTicks, locale);
    const int left = kOuterMargin + WidestLabel(layout.yLabels, fm) + kLabelGap + kTickLength + 1;
    const int right = width - 1 - kOuterMargin - fm.horizontalAdvance(QLatin1Char('0')) * 2;
    if (right - left < kMinPlotSide) return layout;
    const AxisRange xRange = ranges.Of(model.BottomAxis, false, right - left, layout.automaticX);

    // X labels must not touch: widen the tick spacing until the widest label fits.
    std::vector<double> xTicks;
    double spacing = std::max(fm.horizontalAdvance(AxisLabel(xRange.minimum, locale)),
                              fm.horizontalAdvance(AxisLabel(xRange.maximum, locale))) +
                     labelHeight;
    for (int attempt = 0; attempt < 8; ++attempt) {
        xTicks = AxisTicks(xRange.minimum, xRange.maximum, right - left, spacing);
        layout.xLabels = Labels(xTicks, locale);
        const double needed = WidestLabel(layout.xLabels, fm) + labelHeight;
        if (needed <= spacing) break;
        spacing = needed;
    }

    layout.valid = true;
    layout.plot = QRect(QPoint(left, top), QPoint(right, bottom));
    layout.x = AxisMapping(xRange.minimum, xRange.maximum, left, right);
    layout.y = AxisMapping(yRange.minimum, yRange.maximum, bottom, top);
    layout.xTickPixels = TickPixels(xTicks, layout.x);
    layout.yTickPixels = TickPixels(yTicks, layout.y);
    for (std::size_t i = 0; i < layout.xLabels.size(); ++i) {
        const int w = fm.horizontalAdvance(layout.xLabels[i]);
        const int labelLeft = std::clamp(layout.xTickPixels[i] - w / 2, 0, std::max(0, width - w));
        layout.xLabelBoxes.emplace_back(labelLeft, bottom + 2 + kTickLength + kLabelGap, w,
                                        labelHeight);
    }
    const int labelRight = left - 2 - kTickLength - kLabelGap;
    for (int y : layout.yTickPixels)
        layout.yLabelBoxes.emplace_back(0, y - labelHeight / 2, labelRight, labelHeight);
    return layout;
}

namespace {

// Stores a layout's automatic ranges into the axes, as the ranges of the last redraw.
void StoreAutomaticRanges(ChartModel& model, const ChartLayout& layout) {
    if (layout.automaticY)
        model.LeftAxis.SetComputedRange(layout.automaticY->minimum, layout.automaticY->maximum);
    if (layout.automaticX)
        model.BottomAxis.SetComputedRange(layout.automaticX->minimum, layout.automaticX->maximum);
}

}  // namespace

ChartLayout ChartRenderer::Render(ChartModel& model, QImage& image, const QFont& font,
                                  const QLocale& locale) {
    // The layout is in pixels of the widget; a high-density image has ratio device pixels
    // for each, and QPainter scales its drawing to them.
    const double ratio = image.devicePixelRatio();
    const QSize size(static_cast<int>(std::lround(image.width() / ratio)),
                     static_cast<int>(std::lround(image.height() / ratio)));
    model.PlacePendingPoints();
    const ChartLayout layout = LayoutChart(model, size, QFontMetrics(font), locale);
    StoreAutomaticRanges(model, layout);
    Paint(model, layout, image, font);
    return layout;
}

namespace {

std::array<double, 8> MappingsOf(const AxisMapping& x, const AxisMapping& y) {
    return {x.Minimum(), x.Maximum(), x.PixelAtMin(), x.PixelAtMax(),
            y.Minimum(), y.Maximum(), y.PixelAtMin(), y.PixelAtMax()};
}

std::array<int, 4> ClipOf(const PixelCanvas& canvas) {
    return {canvas.left, canvas.top, canvas.right, canvas.bottom};
}

}  // namespace

const MarkerPlan& ChartRenderer::PlanOf(const ChartSeries& series, CachedPlan& cache,
                                        const PixelCanvas& canvas, const AxisMapping& x,
                                        const AxisMapping& y, double ratio) {
    const std::array<double, 8> mappings = MappingsOf(x, y);
    const std::array<int, 4> clip = ClipOf(canvas);
    // Compared by their bits: a range from -0 is not taken for one from +0.
    const bool same = cache.valid && cache.series == series.Identity() &&
                      cache.revision == series.Revision() &&
                      std::memcmp(cache.mappings.data(), mappings.data(), sizeof mappings) == 0 &&
                      cache.clip == clip && cache.plan.size == series.PointerSize() &&
                      std::memcmp(&cache.plan.ratio, &ratio, sizeof ratio) == 0;
    if (same) return cache.plan;
    cache.valid = false;
    PlanMarkers(canvas, x, y, series.XValues(), series.YValues(), series.PointerSize(), scratch_,
                cache.plan, ratio);
    cache.series = series.Identity();
    cache.revision = series.Revision();
    cache.mappings = mappings;
    cache.clip = clip;
    cache.valid = true;
    return cache.plan;
}

PositionSink* ChartRenderer::PlanAsWritten(const ChartSeries& series) {
    planning_.reset();
    planningInto_ = nullptr;
    if (!lastPlacement_ || !series.Active() || series.Kind() != SeriesKind::Point) return nullptr;
    const auto drawn = std::find_if(plans_.begin(), plans_.end(), [&](const CachedPlan& c) {
        return c.series == series.Identity();
    });
    if (drawn == plans_.end()) return nullptr;
    // The kept plan is written over from here on.
    drawn->valid = false;
    planningAt_ = *lastPlacement_;
    planningCount_ = series.Count();
    const Placement& at = planningAt_;
    try {
        planning_.emplace(at.canvas, at.x, at.y, planningCount_, true, series.PointerSize(),
                          at.ratio, scratch_, drawn->plan);
    } catch (const std::bad_alloc&) {
        planning_.reset();
        return nullptr;
    }
    // Only a filtering planner has all its room before the frame starts.
    if (!planning_->Filters()) {
        planning_.reset();
        return nullptr;
    }
    planningInto_ = &*drawn;
    return &*planning_;
}

bool ChartRenderer::KeepPlanAsWritten(const ChartSeries& series) {
    if (!planning_) return false;
    const bool complete = planning_->Finish();
    planning_.reset();
    CachedPlan& cache = *std::exchange(planningInto_, nullptr);
    if (!complete || cache.series != series.Identity() || planningCount_ != series.Count())
        return false;
    cache.revision = series.Revision();
    cache.mappings = MappingsOf(planningAt_.x, planningAt_.y);
    cache.clip = ClipOf(planningAt_.canvas);
    cache.valid = true;
    return true;
}

void ChartRenderer::Paint(const ChartModel& model, const ChartLayout& layout, QImage& image,
                          const QFont& font) {
    // A plan begun for a frame and not kept by now is not kept at all.
    planning_.reset();
    planningInto_ = nullptr;
    lastPlacement_.reset();
    image.fill(Qt::white);
    if (!layout.valid) return;
    const QRect& plot = layout.plot;
    const int left = plot.left(), top = plot.top(), right = plot.right(), bottom = plot.bottom();

    // At ratio 1 a one-pixel pen covers the pixel right of and below its coordinate; a scaled
    // pen is centred on the coordinate instead. Lines shift half a pixel to cover the same
    // pixels, so the frame meets the series' device clip and the grid the markers.
    const QPointF lineOffset(0.5, 0.5);
    const bool shiftLines = image.devicePixelRatio() != 1;
    {
        QPainter painter(&image);
        painter.setClipRect(plot);
        if (shiftLines) painter.translate(lineOffset);
        painter.setPen(QPen(kGridColor, 1, Qt::DotLine));
        for (int x : layout.xTickPixels) painter.drawLine(x, top, x, bottom);
        for (int y : layout.yTickPixels) painter.drawLine(left, y, right, y);
    }

    const DeviceDrawing device = DeviceDrawingOf(image, layout);
    lastPlacement_ = Placement{device.canvas, device.x, device.y, device.ratio};
    lastPlacement_->canvas.bits = nullptr;
    auto drawPoints = [&](const ChartSeries& s, CachedPlan& cache) {
        if (!s.Active()) return;
        DrawPlannedMarkers(device.canvas,
                           PlanOf(s, cache, device.canvas, device.x, device.y, device.ratio),
                           s.Marker());
    };
    drawPoints(model.Series1, plans_[0]);
    if (model.Series2.Active()) DrawLineSeries(image, model.Series2, device);
    drawPoints(model.Series3, plans_[1]);
    if (model.Series4.Active()) DrawArrowSeries(model.Series4, device);

    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(kFrameColor);
    painter.save();
    if (shiftLines) painter.translate(lineOffset);
    painter.drawRect(QRect(left - 1, top - 1, right - left + 2, bottom - top + 2));
    for (int x : layout.xTickPixels) painter.drawLine(x, bottom + 2, x, bottom + 1 + kTickLength);
    for (int y : layout.yTickPixels) painter.drawLine(left - 1 - kTickLength, y, left - 2, y);
    painter.restore();
    for (std::size_t i = 0; i < layout.xLabels.size(); ++i)
        painter.drawText(layout.xLabelBoxes[i], Qt::AlignCenter, layout.xLabels[i]);
    for (std::size_t i = 0; i < layout.yLabels.size(); ++i)
        painter.drawText(layout.yLabelBoxes[i], Qt::AlignRight | Qt::AlignVCenter,
                         layout.yLabels[i]);
    // A raised one-pixel bevel around the chart: its light side is the white background.
    if (shiftLines) painter.translate(lineOffset);
    painter.setPen(kBevelShadow);
    const int width = layout.size.width(), height = layout.size.height();
    painter.drawLine(0, height - 1, width - 1, height - 1);
    painter.drawLine(width - 1, 0, width - 1, height - 1);
}

}  // namespace morvik::chart
