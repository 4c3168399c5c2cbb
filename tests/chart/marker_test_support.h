#pragma once
// Markers for the drawing tests and the chart benchmarks: the fast blitter in one call, and the
// reference its pixels are held against, markers painted one by one with plain QPainter.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <initializer_list>
#include <span>

#include "chart/model/series_look.h"
#include "chart/view/axis_mapping.h"
#include "chart/view/marker_blitter.h"
#include "chart/view/pixel_canvas.h"

namespace morvik::chart {

// PlanMarkers and DrawPlannedMarkers in one, for markers of style at xs, ys.
inline void DrawMarkers(const PixelCanvas& canvas, const AxisMapping& x, const AxisMapping& y,
                        std::span<const double> xs, std::span<const double> ys,
                        const MarkerStyle& style, MarkerScratch& scratch, double ratio = 1.0) {
    MarkerPlan plan;
    PlanMarkers(canvas, x, y, xs, ys, style.size, scratch, plan, ratio);
    DrawPlannedMarkers(canvas, plan, style);
}

inline QColor QColorOf(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Paints the markers of style at xs, ys in point order, each centred on the rounded pixel of its
// position, as QPainter draws the shape with a one-pixel pen in the outline colour and a brush
// in the fill (ratio 1). A new MarkerShape needs its case here.
inline void PaintReferenceMarkers(QPainter& painter, const AxisMapping& x, const AxisMapping& y,
                                  std::span<const double> xs, std::span<const double> ys,
                                  const MarkerStyle& style) {
    painter.setPen(QPen(QColorOf(style.outline), 1));
    painter.setBrush(QColorOf(style.fill));
    const int s = style.size;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const QPoint centre(RoundPixel(x.ToPixel(xs[i])), RoundPixel(y.ToPixel(ys[i])));
        switch (style.shape) {
            case MarkerShape::Square:
                // A pen of one pixel covers the pixels right of and below the rectangle's edges.
                painter.drawRect(QRect(centre.x() - s, centre.y() - s, 2 * s, 2 * s));
                break;
        }
    }
}

// Markers of one series for ReferenceMarkerImage.
struct ReferenceMarkers {
    std::span<const double> xs, ys;
    MarkerStyle style;
};

// The picture that drawing the series in turn onto a white image of size, clipped to clip,
// must give. QPainter paints on a larger image, so no marker reaches the device edge (where
// its stroker drops corner pixels); clip of that painting is laid on white. Positions must lie
// within a few pixels of the image.
inline QImage ReferenceMarkerImage(QSize size, QRect clip, const AxisMapping& x,
                                   const AxisMapping& y,
                                   std::initializer_list<ReferenceMarkers> series) {
    int largest = 0;
    for (const ReferenceMarkers& s : series) largest = std::max(largest, s.style.size);
    const int margin = largest + 32;
    QImage large(size.grownBy({margin, margin, margin, margin}), QImage::Format_RGB32);
    large.fill(Qt::white);
    {
        QPainter painter(&large);
        painter.translate(margin, margin);
        for (const ReferenceMarkers& s : series)
            PaintReferenceMarkers(painter, x, y, s.xs, s.ys, s.style);
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(clip.topLeft(), large, clip.translated(margin, margin));
    return image;
}

}  // namespace morvik::chart
