/*
 * Shows a ChartModel in a widget. paintEvent renders the model through ChartRenderer into a cached
 * frame at device resolution and keeps the resulting layout_; when only the rubber band moved, it
 * redraws just the band over that frame. Mouse drags inside the plot turn pixels into values
 * through layout_'s mappings: a left drag down and right zooms, any other long left drag restores
 * the axes, and a right drag scrolls. Zoom and Scroll both end in SetViewRanges, which saves the
 * axes once before the first change; the model's changed callback then schedules the repaint.
 */
#include "chart/view/chart_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "analysis/extended.h"
#include "chart/view/axis_labels.h"

namespace morvik::chart {
namespace {

// A left drag must move further than this in both directions to zoom or restore.
constexpr int kMinDrag = 16;

// Zoom and Scroll give up when any limit's double form is not finite, so no axis gets an infinite
// or NaN limit.
bool FitsInDouble(Extended v) {
    return std::isfinite(static_cast<double>(v));
}

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    // paintEvent covers the whole widget with frame_, so Qt does not need to clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Chart"));
    // Any model change, including the axis changes made by zooming and scrolling, schedules a
    // repaint.
    model_.SetChangedCallback([this] { update(); });
}

QImage ChartWidget::RenderImage() {
    // A fresh image at the widget's logical size, drawn at ratio 1; it also replaces layout_, so
    // mouse handling follows this drawing.
    QImage image(size(), QImage::Format_RGB32);
    // A null image (for example at an empty size) is returned undrawn, and layout_ is left
    // unchanged.
    if (image.isNull()) return image;
    layout_ = renderer_.Render(model_, image, font(), locale());
    UpdateDescription();
    return image;
}

QString ChartWidget::Description() const {
    const auto number = [this](double value) { return AxisLabel(value, locale()); };
    const auto count = [](const ChartSeries& series, const char* one, const char* many) {
        const std::size_t n = series.Count();
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    QStringList parts;
    // Data points are counted even when there are none; the other series are listed only when they
    // have points.
    if (model_.Series1.Active()) parts << count(model_.Series1, "data point", "data points");
    if (model_.Series3.Active() && model_.Series3.Count() > 0)
        parts << count(model_.Series3, "projected point", "projected points");
    if (model_.Series4.Active() && model_.Series4.Count() > 0)
        parts << count(model_.Series4, "projection line", "projection lines");
    const ChartSeries& line = model_.Series2;
    // The line is described by its first and last points, so it needs at least two.
    if (line.Active() && line.Count() >= 2) {
        const auto xs = line.XValues(), ys = line.YValues();
        parts << QStringLiteral("principal component line from (%1; %2) to (%3; %4)")
                     .arg(number(xs.front()), number(ys.front()), number(xs.back()),
                          number(ys.back()));
    }
    const auto axis = [&](const char* name, const ChartAxis& a) {
        // A range without width (all points on one line) is drawn as one tick in the middle.
        if (a.Minimum() == a.Maximum())
            return QStringLiteral("%1 axis only at %2")
                .arg(QLatin1String(name), number(a.Minimum()));
        return QStringLiteral("%1 axis from %2 to %3")
            .arg(QLatin1String(name), number(a.Minimum()), number(a.Maximum()));
    };
    parts << axis("X", model_.BottomAxis) << axis("Y", model_.LeftAxis);
    return QStringLiteral("Scatter chart: ") + parts.join(QStringLiteral(", "));
}

void ChartWidget::UpdateDescription() {
    // Setting the description notifies screen readers; only a change is worth telling.
    const QString description = Description();
    if (description != accessibleDescription()) setAccessibleDescription(description);
}

void ChartWidget::paintEvent(QPaintEvent*) {
    // On a high-density screen the chart is drawn at the screen's resolution, so its lines and
    // text are as sharp as the rest of the window; the layout stays in widget pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize deviceSize(qRound(width() * ratio), qRound(height() * ratio));
    // The cached frame fits only the same device size and ratio; for example, at ratio 1.5 a 401
    // by 300 widget needs 602 by 450, since 601.5 rounds up.
    const bool sameFrame = frame_.size() == deviceSize && frame_.devicePixelRatio() == ratio;
    // Reuse needs all three conditions: the rubber band moved, the model did not change, and the
    // frame still fits.
    const bool reuse = onlyRubberBandMoved_ && !model_.Changed() && sameFrame;
    // Cleared here, so the next paint renders again unless another rubber-band move sets it.
    onlyRubberBandMoved_ = false;
    if (!reuse) {
        if (!sameFrame) {
            frame_ = QImage(deviceSize, QImage::Format_RGB32);
            frame_.setDevicePixelRatio(ratio);
        }
        // A paint must never end the program: when memory runs out while placing points or
        // drawing, the chart shows a blank plot until the next paint can draw it whole.
        try {
            if (!frame_.isNull()) layout_ = renderer_.Render(model_, frame_, font(), locale());
        } catch (const std::bad_alloc&) {
            frame_.fill(Qt::white);
            // An invalid layout makes mousePressEvent ignore presses until a render succeeds.
            layout_ = ChartLayout{};
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, frame_);
    if (drag_ == Drag::Zoom) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(QRect(dragStart_, dragLast_).normalized());
    }
    painter.end();
    // The text only changes after a new render, so a reused frame skips the rebuild.
    if (!reuse) UpdateDescription();
    // Called after the frame is drawn, so the next paint sees only changes made since then.
    model_.MarkDrawn();
    emit repainted();
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    // One drag at a time, and only over a plot that was actually laid out and drawn.
    if (drag_ != Drag::None || !layout_.valid) return;
    const QPoint at = event->position().toPoint();
    if (!layout_.plot.contains(at)) return;
    if (event->button() == Qt::LeftButton) drag_ = Drag::Zoom;
    if (event->button() == Qt::RightButton) drag_ = Drag::Scroll;
    dragStart_ = dragLast_ = at;
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (drag_ == Drag::Zoom) {
        dragLast_ = at;
        // Lets paintEvent reuse the frame and draw only the new band.
        onlyRubberBandMoved_ = true;
        update();
    } else if (drag_ == Drag::Scroll) {
        const QPoint delta = at - dragLast_;
        dragLast_ = at;
        // Each move scrolls by the step since the last move, so the total shift follows the
        // pointer.
        if (!delta.isNull()) Scroll(delta);
    }
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (drag_ == Drag::Zoom && event->button() == Qt::LeftButton) {
        drag_ = Drag::None;
        // This repaint is a full render, because onlyRubberBandMoved_ is not set; it removes the
        // band.
        update();
        const QPoint move = at - dragStart_;
        // For example, a drag from (100,100) to (150,130) zooms; a drag to (50,130) restores,
        // since dx is -50.
        if (std::abs(move.x()) > kMinDrag && std::abs(move.y()) > kMinDrag) {
            if (move.x() > 0 && move.y() > 0)
                Zoom(dragStart_, at);
            else
                RestoreAxes();
        }
    } else if (drag_ == Drag::Scroll && event->button() == Qt::RightButton) {
        drag_ = Drag::None;
    }
}

void ChartWidget::SaveAxesOnce() {
    // Only the first zoom or scroll after a restore saves, so one restore undoes any run of zooms.
    if (beforeZoom_) return;
    const ChartAxis& b = model_.BottomAxis;
    const ChartAxis& l = model_.LeftAxis;
    beforeZoom_ = SavedAxes{{b.Automatic(), b.Minimum(), b.Maximum()},
                            {l.Automatic(), l.Minimum(), l.Maximum()}};
}

void ChartWidget::RestoreAxes() {
    if (!beforeZoom_) return;
    auto restore = [](ChartAxis& axis, const AxisState& state) {
        axis.SetMinMax(state.minimum, state.maximum);
        axis.SetAutomatic(state.automatic);
    };
    restore(model_.BottomAxis, beforeZoom_->bottom);
    restore(model_.LeftAxis, beforeZoom_->left);
    beforeZoom_.reset();
}

void ChartWidget::Zoom(QPoint from, QPoint to) {
    const Extended x0 = layout_.x.ToValue(from.x()), x1 = layout_.x.ToValue(to.x());
    // Pixel rows grow downwards, so the lower edge (to.y) gives the smaller Y value.
    const Extended y0 = layout_.y.ToValue(to.y()), y1 = layout_.y.ToValue(from.y());
    if (!FitsInDouble(x0) || !FitsInDouble(x1) || !FitsInDouble(y0) || !FitsInDouble(y1)) return;
    SetViewRanges(static_cast<double>(x0), static_cast<double>(x1), static_cast<double>(y0),
                  static_cast<double>(y1));
}

void ChartWidget::SetViewRanges(double x0, double x1, double y0, double y1) {
    // The plot's size in the pixels it is drawn in: every one of them should show its own value.
    const qreal ratio = devicePixelRatioF();
    // For example, a plot 300 wide at ratio 1.25 counts as 375 pixels; the result is never less
    // than 1.
    const auto pixels = [ratio](int logical) {
        return static_cast<std::uint64_t>(std::max<qint64>(1, qRound64(logical * ratio)));
    };
    // Both axes must pass before either is changed, so a rejected move leaves the view as it was.
    if (!ViewRangeAllowed(model_.BottomAxis, x0, x1, pixels(layout_.plot.width())) ||
        !ViewRangeAllowed(model_.LeftAxis, y0, y1, pixels(layout_.plot.height())))
        return;
    SaveAxesOnce();
    model_.BottomAxis.SetMinMax(x0, x1);
    model_.LeftAxis.SetMinMax(y0, y1);
}

void ChartWidget::Scroll(QPoint delta) {
    // The values move with the pointer: the range shifts against the drag.
    auto shifted = [](const ChartAxis& axis, const AxisMapping& m, int pixels, Extended& lo,
                      Extended& hi) {
        // The value shift for moving pixels towards the minimum: a drag of 10 to the right gives a
        // negative X shift, and a drag down gives a positive Y shift, because the Y minimum is the
        // bottom row.
        const Extended shift = m.ToValue(m.PixelAtMin() - pixels) - m.ToValue(m.PixelAtMin());
        // A mapping that puts everything in the middle has no pixel scale, so that axis stays as
        // it is.
        lo = axis.Minimum() + (m.MapsAllToMiddle() ? 0 : shift);
        hi = axis.Maximum() + (m.MapsAllToMiddle() ? 0 : shift);
        return FitsInDouble(lo) && FitsInDouble(hi);
    };
    Extended x0, x1, y0, y1;
    if (!shifted(model_.BottomAxis, layout_.x, delta.x(), x0, x1) ||
        !shifted(model_.LeftAxis, layout_.y, delta.y(), y0, y1))
        return;
    SetViewRanges(static_cast<double>(x0), static_cast<double>(x1), static_cast<double>(y0),
                  static_cast<double>(y1));
}

}  // namespace morvik::chart
