#pragma once
// The chart widget: draws a ChartModel fast (markers blitted straight into an image), zooms
// with a left drag towards the lower right (never into a range too narrow for its pixels), undoes
// zoom and scroll with a left drag any other way, scrolls with a right drag, and renders itself
// into an image for saving. For screen readers it is named "Chart" and describes what it shows
// after every drawing.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>

#include "chart/model/chart_model.h"
#include "chart/view/chart_renderer.h"

namespace morvik::chart {

class ChartWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ChartWidget(QWidget* parent = nullptr);

    ChartModel& Model() { return model_; }
    const ChartModel& Model() const { return model_; }

    // The whole chart drawn anew at the widget's current size (white background, active
    // series, current ranges); automatic ranges are computed as for a paint.
    QImage RenderImage();

    // An animation frame: write(sink) writes new positions into all of series' points by
    // index, handing sink (a PositionSink*, null when there is nothing to plan for) to the
    // frame function, and the series is then told of its new values. The sink plans the
    // series' markers from the positions as they are written, so the next drawing, if it
    // goes where the last one went, draws them without a pass of its own over the points.
    template <class Write>
    void WriteFrame(ChartSeries& series, const Write& write) {
        write(renderer_.PlanAsWritten(series));
        series.ValuesChanged();
        plannedAsWritten_ = renderer_.KeepPlanAsWritten(series);
    }
    // Whether the last WriteFrame planned the markers as the frame was written.
    bool PlannedAsWritten() const { return plannedAsWritten_; }

    // The plot rectangle of the last drawing (series are clipped to it); empty before the first.
    QRect PlotRect() const { return layout_.valid ? layout_.plot : QRect(); }

  signals:
    void resized();    // the widget's size changed
    void repainted();  // a paint of the widget finished

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The axes as they were before the first zoom or scroll since the last restore.
    struct AxisState {
        bool automatic;
        double minimum, maximum;
    };
    struct SavedAxes {
        AxisState bottom, left;
    };
    enum class Drag { None, Zoom, Scroll };

    // "Scatter chart: 10 data points, ..., X axis from 0.37 to 3.23, ...": the shown series and
    // the axis ranges as drawn, numbers as the axis labels write them.
    QString Description() const;
    void UpdateDescription();
    void SaveAxesOnce();
    void RestoreAxes();
    void Zoom(QPoint from, QPoint to);
    // Gives both axes the fixed ranges of a zoom or scroll, or refuses it (nothing changes)
    // when an axis would show no width or fewer values than its pixels (ViewRangeAllowed).
    void SetViewRanges(double x0, double x1, double y0, double y1);
    void Scroll(QPoint delta);

    ChartModel model_;
    ChartRenderer renderer_;
    ChartLayout layout_;
    QImage frame_;  // the last drawing, reused while only the zoom rectangle moves
    bool onlyRubberBandMoved_ = false;
    bool plannedAsWritten_ = false;
    Drag drag_ = Drag::None;
    QPoint dragStart_, dragLast_;
    std::optional<SavedAxes> beforeZoom_;
};

}  // namespace morvik::chart
