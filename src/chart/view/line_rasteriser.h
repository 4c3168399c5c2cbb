#pragma once
// One-pixel lines written straight into the pixels, clipped to the canvas' clip rectangle.
// Between integer end points the pixels equal those of QPainter's aliased cosmetic line (a
// 16.16 fixed-point DDA along the major axis, both end pixels drawn).

#include <cstdint>
#include <span>

#include "chart/view/axis_mapping.h"
#include "chart/view/pixel_canvas.h"

namespace morvik::chart {

void DrawLine(const PixelCanvas& canvas, int x0, int y0, int x1, int y1, std::uint32_t color);

// A segment between pixel positions given as doubles (rounded to the nearest pixel). End points
// far outside the canvas are first cut back to a guard band around the clip rectangle in
// floating point, so no coordinate overflows; infinite or NaN ends draw nothing. A width above
// one (on high-density canvases) draws that many neighbouring lines across the major axis.
void DrawSegment(const PixelCanvas& canvas, double x0, double y0, double x1, double y1,
                 std::uint32_t color, int width = 1);

// Segment i from (x0s[i], y0s[i]) to (x1s[i], y1s[i]), mapped to pixels by x and y, for every
// i: the pixels of drawing them one by one in color. Many segments are drawn on two threads:
// the first half straight into the canvas, the second into a mask of the canvas' pixels that
// is then laid over it. As all have the one colour, a pixel ends in it exactly when some
// segment covers it, whatever the order.
void DrawSegments(const PixelCanvas& canvas, const AxisMapping& x, const AxisMapping& y,
                  std::span<const double> x0s, std::span<const double> y0s,
                  std::span<const double> x1s, std::span<const double> y1s, std::uint32_t color,
                  int width = 1);

// Cuts the segment to the rectangle [left, right] x [top, bottom]; false when nothing is left.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top,
                 double right, double bottom);

}  // namespace morvik::chart
