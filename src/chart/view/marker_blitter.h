#pragma once
// Point markers written straight into the pixels: each marker is a MarkerStyle's shape in its
// box (marker_rows.h), a one-pixel outline around the fill, centred on the rounded pixel of its
// point, and clipped to the canvas' clip rectangle. The result equals drawing the markers one
// by one in point order with a one-pixel pen and a fill brush.
// On a high-density canvas (device pixels per logical pixel, ratio != 1) the axis mappings give
// device pixels and the marker is scaled: about (2s+1) * ratio pixels wide with an outline of
// about ratio pixels, so it looks as at ratio 1, only sharper.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/position_sink.h"
#include "chart/model/series_look.h"
#include "chart/model/uninitialised_allocator.h"
#include "chart/view/axis_mapping.h"
#include "chart/view/marker_planning.h"
#include "chart/view/pixel_canvas.h"

namespace morvik::chart {

// Reusable buffers, so a redraw allocates nothing once they have grown: one set for each of
// the two halves of the points that large series are split into.
struct MarkerScratch {
    std::array<std::vector<std::uint8_t>, 2> covered;
    // Sized to the area and filled each frame, so never cleared first.
    std::array<std::vector<std::int32_t, UninitialisedAllocator<std::int32_t>>, 2> centres;
};

// What a series of markers leaves on a canvas: the centres of the markers that show, in
// drawing order, as offsets into the area of the centres that can touch the clip rectangle.
// It depends on the positions, the mappings, the clip rectangle, the size and the ratio, not on
// the shape, the colours or the pixels underneath, so a series that does not move keeps its
// plan.
struct MarkerPlan {
    int areaLeft = 0, areaTop = 0, areaWidth = 1;
    int size = 0;
    double ratio = 1;
    std::vector<std::int32_t> centres;
};

// Plans the markers of n points handed over a block at a time, in one part or in two, in the
// order PositionSink sets out (analysis/position_sink.h), so an animation frame can hand its
// positions over as it writes them. Finish gives the plan
// PlanMarkers gives for the same points. When the planner filters (Filters()), everything is
// allocated when it is made, so taking a block never throws.
class MarkerPlanner final : public PositionSink {
  public:
    MarkerPlanner(const PixelCanvas& canvas, const AxisMapping& x, const AxisMapping& y,
                  std::size_t n, bool twoParts, int size, double ratio, MarkerScratch& scratch,
                  MarkerPlan& plan);
    // Leaves out the markers that later markers at the same centre cover, which large series
    // of small markers do.
    bool Filters() const { return filtered_; }
    void Take(int part, std::size_t first, std::span<const double> xs,
              std::span<const double> ys) override;
    // Completes the plan; false, with an empty plan, when the blocks taken did not cover the
    // points in order.
    bool Finish();

  private:
    struct Part {
        std::size_t begin = 0, next = 0;  // next: the end of what is still to come
        std::size_t kept = 0;             // centres written so far (filtering)
        bool cleared = false;             // its covered map is cleared (filtering)
        bool broken = false;              // a block came out of order
    };
    MarkerScratch& scratch_;
    MarkerPlan& plan_;
    CentreGrid grid_;
    std::array<Part, 2> parts_;
    int partCount_ = 1;
    std::size_t areaSize_ = 0;
    bool active_ = false;  // anything can show
    bool filtered_ = false;
    bool wide_ = false;  // walk the points with AVX-512
};

// The plan of markers of size at xs, ys; large series are planned on two threads.
void PlanMarkers(const PixelCanvas& canvas, const AxisMapping& x, const AxisMapping& y,
                 std::span<const double> xs, std::span<const double> ys, int size,
                 MarkerScratch& scratch, MarkerPlan& plan, double ratio = 1.0);
// Draws the markers of plan in style (their size is the plan's).
void DrawPlannedMarkers(const PixelCanvas& canvas, const MarkerPlan& plan,
                        const MarkerStyle& style);

}  // namespace morvik::chart
