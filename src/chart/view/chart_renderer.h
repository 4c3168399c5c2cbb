#pragma once
// Draws a whole ChartModel into an RGB32 image in two phases: the layout (ranges, ticks, labels,
// plot rectangle), which can be checked without drawing, then the painting from it: background,
// grid, the active series in series order clipped to the plot rectangle, axes, ticks, labels.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/model/chart_model.h"
#include "chart/view/axis_mapping.h"
#include "chart/view/marker_blitter.h"
#include "chart/view/pixel_canvas.h"

namespace morvik::chart {

// An axis range.
struct AxisRange {
    double minimum = 0, maximum = 0;
};

// Where everything of a drawing goes, in logical pixels, computed without drawing.
struct ChartLayout {
    bool valid = false;  // false when the image is too small for a plot
    QSize size;          // the whole chart
    QRect plot;          // the plot rectangle; series are clipped to it
    AxisMapping x, y;    // as drawn
    // Ticks as pixel columns (X) and rows (Y), with their labels and the labels' boxes.
    std::vector<int> xTickPixels, yTickPixels;
    std::vector<QString> xLabels, yLabels;
    std::vector<QRect> xLabelBoxes, yLabelBoxes;
    // The ranges computed for automatic axes (empty for a fixed axis, or when the layout
    // stopped before reaching it); they are the axes' ranges as this drawing shows them.
    std::optional<AxisRange> automaticX, automaticY;
};

// The layout of a chart of size (logical pixels): ranges, ticks, labels and plot rectangle.
// fm measures the labels. Automatic ranges are fitted to the active series and widened so the
// extreme markers are drawn whole.
ChartLayout LayoutChart(const ChartModel& model, QSize size, const QFontMetrics& fm,
                        const QLocale& locale);

class ChartRenderer {
  public:
    ChartRenderer() = default;
    ChartRenderer(const ChartRenderer&) = delete;
    ChartRenderer& operator=(const ChartRenderer&) = delete;
    // Draws into image, which must be Format_RGB32: places the series' pending points, lays the
    // chart out at the image's logical size, stores the automatic ranges into the axes, and
    // paints. An image with a device
    // pixel ratio is drawn at its full resolution; the layout stays in logical pixels.
    ChartLayout Render(ChartModel& model, QImage& image, const QFont& font, const QLocale& locale);
    // Paints model as layout places it (background, grid, active series, frame, ticks, labels).
    void Paint(const ChartModel& model, const ChartLayout& layout, QImage& image,
               const QFont& font);

    // For an animation frame about to write new positions into all of series' points by
    // index: a sink for the frame (analysis/position_sink.h) that plans the series' markers
    // from the positions as they are written, for a drawing where the last one was (the same
    // mappings, clip rectangle and pixel ratio). Null when there is nothing to plan for: the
    // series was not drawn last time, or its plan would not be kept. At most one at a time.
    PositionSink* PlanAsWritten(const ChartSeries& series);
    // After that frame, once the series was told of its new values: when the sink took every
    // point, its plan becomes the series' kept plan for its new revision, so the next drawing
    // at the same place draws from it without a pass over the points. True when it did.
    bool KeepPlanAsWritten(const ChartSeries& series);

  private:
    // The marker plan of a point series as last drawn, kept while the series and where it is
    // drawn stay the same: a series that does not move (the projection points while the data
    // points move onto them) is then drawn without a pass over its points.
    struct CachedPlan {
        std::uint64_t series = 0;  // its Identity
        std::uint64_t revision = 0;
        std::array<double, 8> mappings{};
        std::array<int, 4> clip{};
        MarkerPlan plan;
        bool valid = false;
    };
    const MarkerPlan& PlanOf(const ChartSeries& series, CachedPlan& cache,
                             const PixelCanvas& canvas, const AxisMapping& x, const AxisMapping& y,
                             double ratio);
    MarkerScratch scratch_;
    std::array<CachedPlan, 2> plans_;  // Series1, Series3
    // Where the last drawing put the point series, for planning a frame as it is written.
    struct Placement {
        PixelCanvas canvas;  // its clip rectangle; no pixels
        AxisMapping x, y;
        double ratio = 1;
    };
    std::optional<Placement> lastPlacement_;
    // The plan being made as a frame is written, and the cache it goes into.
    std::optional<MarkerPlanner> planning_;
    CachedPlan* planningInto_ = nullptr;
    Placement planningAt_;
    std::size_t planningCount_ = 0;
};

}  // namespace morvik::chart
