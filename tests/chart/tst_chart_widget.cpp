// The chart widget: automatic ranges, zero-width ranges, mouse zoom and scroll, saving.

#include <QSignalSpy>
#include <QTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "chart/model/series_look.h"
#include "chart/view/chart_widget.h"
#include "chart/view/pixel_canvas.h"

using namespace morvik::chart;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kDataPoint = PixelOf(kDataPointColour);
const QRgb kProjectionPoint = PixelOf(kProjectionPointColour);

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

struct AxisSnapshot {
    bool automatic;
    std::uint64_t minimum, maximum;
    bool operator==(const AxisSnapshot&) const = default;
};

AxisSnapshot Snapshot(const ChartAxis& a) {
    return {a.Automatic(), Bits(a.Minimum()), Bits(a.Maximum())};
}

// Whether any pixel of rect in image has the colour c.
bool AnyPixel(const QImage& image, const QRect& rect, QRgb c) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) == c) return true;
    return false;
}

// Draws the widget once and returns what it drew.
QImage Painted(ChartWidget& w) {
    w.repaint();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class ChartWidgetTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void automaticRangeIsStoredAndKeepsExtremeMarkersWhole();
    void zeroWidthRangesDrawAtTheMiddle_data();
    void zeroWidthRangesDrawAtTheMiddle();
    void pointsOutsideARangeWithoutWidthAreNotDrawn_data();
    void pointsOutsideARangeWithoutWidthAreNotDrawn();
    void zoomRestoreAndScrollFollowTheMouse();
    void repeatedZoomsNearACornerNeverCollapseAnAxis();
    void aScrollNeverLeavesAnAxisFewerValuesThanPixels();
    void smallDragsChangeNothing();
    void renderImageHasTheWidgetSizeAndAWhiteBackground();
    void signalsReportResizeAndRepaint();
    void inactiveSeriesAreNotDrawn();

  private:
    ChartWidget* w_ = nullptr;
};

void ChartWidgetTest::init() {
    w_ = new ChartWidget;
    w_->resize(400, 400);
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_));
}

void ChartWidgetTest::cleanup() {
    delete w_;
    w_ = nullptr;
}

void ChartWidgetTest::automaticRangeIsStoredAndKeepsExtremeMarkersWhole() {
    ChartModel& m = w_->Model();
    m.Series1.AddXY(0, 0);
    m.Series1.AddXY(10, 20);
    const QImage image = Painted(*w_);
    const QRect plot = w_->PlotRect();
    QVERIFY(m.BottomAxis.Automatic());
    QVERIFY(m.BottomAxis.Minimum() < 0 && m.BottomAxis.Maximum() > 10);
    QVERIFY(m.LeftAxis.Minimum() < 0 && m.LeftAxis.Maximum() > 20);
    // Marker size 4 plus one pixel: the 9x9 marker at (0, 0) starts one pixel inside the plot's
    // lower left corner, and the one at (10, 20) ends one pixel inside the upper right corner.
    // (Rows and columns off the marker centres, which grid lines may cross.)
    QCOMPARE(image.pixel(plot.left() + 1, plot.bottom() - 1), kBlack);
    QCOMPARE(image.pixel(plot.left() + 1, plot.bottom() - 3), kBlack);
    QCOMPARE(image.pixel(plot.left() + 3, plot.bottom() - 3), kDataPoint);
    QCOMPARE(image.pixel(plot.left(), plot.bottom() - 3), kWhite);
    QCOMPARE(image.pixel(plot.left() + 3, plot.bottom()), kWhite);
    QCOMPARE(image.pixel(plot.right() - 1, plot.top() + 1), kBlack);
    QCOMPARE(image.pixel(plot.right() - 3, plot.top() + 3), kDataPoint);
    QCOMPARE(image.pixel(plot.right(), plot.top() + 3), kWhite);
    QCOMPARE(image.pixel(plot.right() - 3, plot.top()), kWhite);
}

void ChartWidgetTest::zeroWidthRangesDrawAtTheMiddle_data() {
    QTest::addColumn<bool>("fixed");
    QTest::newRow("automatic, all Y zero") << false;
    QTest::newRow("fixed, minimum equals maximum") << true;
}

void ChartWidgetTest::zeroWidthRangesDrawAtTheMiddle() {
    QFETCH(bool, fixed);
    ChartModel& m = w_->Model();
    m.Series1.SetActive(false);
    for (double x : {-2.0, 2.0}) m.Series3.AddXY(x, 0);
    if (fixed) m.LeftAxis.SetMinMax(0, 0);
    const QImage image = Painted(*w_);
    const QRect plot = w_->PlotRect();
    if (!fixed) {
        QCOMPARE(m.LeftAxis.Minimum(), 0.0);
        QCOMPARE(m.LeftAxis.Maximum(), 0.0);
    }
    const int middle = RoundPixel((static_cast<double>(plot.top()) + plot.bottom()) / 2);
    QCOMPARE(image.pixel(plot.left() + 5, middle), kProjectionPoint);
    QCOMPARE(image.pixel(plot.left() + 5, middle - 4), kBlack);
    QCOMPARE(image.pixel(plot.left() + 5, middle - 5), kWhite);
}

void ChartWidgetTest::pointsOutsideARangeWithoutWidthAreNotDrawn_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("where repeated zooms ended") << 3.154;
    QTest::newRow("negative") << -0.423;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("huge") << 1e300;
    QTest::newRow("largest") << std::numeric_limits<double>::max();
}

void ChartWidgetTest::pointsOutsideARangeWithoutWidthAreNotDrawn() {
    // Y shows the one value v: a point at v is drawn at the middle; its neighbours above and
    // below, and values far off, are outside the range and must not be drawn inside the plot.
    QFETCH(double, value);
    ChartModel& m = w_->Model();
    m.BottomAxis.SetMinMax(-10, 10);
    m.LeftAxis.SetMinMax(value, value);
    m.Series1.AddXY(-5, value);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double x = -4;
    for (double outside : {std::nextafter(value, kInf), std::nextafter(value, -kInf), value / 2,
                           value * 2, -value, 1.0, -1.0}) {
        if (outside != value && std::isfinite(outside)) m.Series1.AddXY(x += 1.5, outside);
    }
    const QImage image = Painted(*w_);
    const QRect plot = w_->PlotRect();
    const int middle = RoundPixel((static_cast<double>(plot.top()) + plot.bottom()) / 2);
    const auto column = [&](double x) {
        return RoundPixel(plot.left() + (x + 10) / 20 * (plot.right() - plot.left()));
    };
    QCOMPARE(image.pixel(column(-5) + 2, middle + 2), kDataPoint);
    // Right of the drawn point's marker: nothing blue anywhere in the plot.
    const QRect rest(QPoint(column(-5) + 6, plot.top()), plot.bottomRight());
    QVERIFY(!AnyPixel(image, rest, kDataPoint));
}

void ChartWidgetTest::zoomRestoreAndScrollFollowTheMouse() {
    ChartModel& m = w_->Model();
    m.Series1.AddXY(50, 50);
    m.BottomAxis.SetMinMax(0, 100);
    m.LeftAxis.SetMinMax(0, 100);
    Painted(*w_);
    const QRect plot = w_->PlotRect();
    const AxisSnapshot bottomBefore = Snapshot(m.BottomAxis), leftBefore = Snapshot(m.LeftAxis);
    const double perPixelX = 100.0 / (plot.right() - plot.left());
    const double perPixelY = 100.0 / (plot.bottom() - plot.top());

    // Drag towards the lower right: both axes get the range under the rectangle.
    const QPoint from = plot.topLeft() + QPoint(40, 30), to = from + QPoint(100, 80);
    QTest::mousePress(w_, Qt::LeftButton, {}, from);
    QTest::mouseMove(w_, to);
    QTest::mouseRelease(w_, Qt::LeftButton, {}, to);
    Painted(*w_);
    QVERIFY(!m.BottomAxis.Automatic());
    QVERIFY(qAbs(m.BottomAxis.Minimum() - 40 * perPixelX) <= perPixelX);
    QVERIFY(qAbs(m.BottomAxis.Maximum() - 140 * perPixelX) <= perPixelX);
    QVERIFY(qAbs(m.LeftAxis.Maximum() - (100 - 30 * perPixelY)) <= perPixelY);
    QVERIFY(qAbs(m.LeftAxis.Minimum() - (100 - 110 * perPixelY)) <= perPixelY);

    // A right drag scrolls the zoomed ranges with the pointer; widths stay.
    const double zoomedWidth = m.BottomAxis.Maximum() - m.BottomAxis.Minimum();
    const double zoomedMin = m.BottomAxis.Minimum(), zoomedMinY = m.LeftAxis.Minimum();
    const QRect zoomedPlot = w_->PlotRect();  // the labels, and so the plot, may have changed
    const double zoomedPerPixel = zoomedWidth / (zoomedPlot.right() - zoomedPlot.left());
    const double zoomedPerPixelY =
        (m.LeftAxis.Maximum() - zoomedMinY) / (zoomedPlot.bottom() - zoomedPlot.top());
    const QPoint grab = zoomedPlot.center();
    QTest::mousePress(w_, Qt::RightButton, {}, grab);
    QTest::mouseMove(w_, grab + QPoint(30, 20));
    QTest::mouseRelease(w_, Qt::RightButton, {}, grab + QPoint(30, 20));
    Painted(*w_);
    QVERIFY(qAbs(m.BottomAxis.Minimum() - (zoomedMin - 30 * zoomedPerPixel)) <
            zoomedPerPixel / 100);
    QVERIFY(qAbs((m.BottomAxis.Maximum() - m.BottomAxis.Minimum()) - zoomedWidth) <
            zoomedWidth * 1e-12);
    // Dragging down brings lower values into view: the range moves up.
    QVERIFY(qAbs(m.LeftAxis.Minimum() - (zoomedMinY + 20 * zoomedPerPixelY)) <
            zoomedPerPixelY / 100);

    // Any other direction restores what was there before the first zoom, bit for bit.
    QTest::mousePress(w_, Qt::LeftButton, {}, plot.center());
    QTest::mouseMove(w_, plot.center() - QPoint(40, 40));
    QTest::mouseRelease(w_, Qt::LeftButton, {}, plot.center() - QPoint(40, 40));
    QVERIFY(Snapshot(m.BottomAxis) == bottomBefore);
    QVERIFY(Snapshot(m.LeftAxis) == leftBefore);
}

void ChartWidgetTest::repeatedZoomsNearACornerNeverCollapseAnAxis() {
    // The ten points of the tutorial example on fitted axes, then small zoom drags into the
    // lower right corner, where no point lies, until the ranges are as narrow as doubles allow.
    ChartModel& m = w_->Model();
    const double points[][2] = {{2.5, 2.4}, {0.5, 0.7}, {2.2, 2.9}, {1.9, 2.2}, {3.1, 3.0},
                                {2.3, 2.7}, {2.0, 1.6}, {1.0, 1.1}, {1.5, 1.6}, {1.1, 0.9}};
    for (const auto& p : points) m.Series1.AddXY(p[0], p[1]);
    FitAxes(m);
    Painted(*w_);
    int refused = 0;
    for (int drag = 0; drag < 60; ++drag) {
        const QRect plot = w_->PlotRect();
        const QPoint to = plot.bottomRight() - QPoint(2, 2), from = to - QPoint(18, 18);
        const AxisSnapshot bottom = Snapshot(m.BottomAxis), left = Snapshot(m.LeftAxis);
        QTest::mousePress(w_, Qt::LeftButton, {}, from);
        QTest::mouseRelease(w_, Qt::LeftButton, {}, to);
        const QImage image = Painted(*w_);
        const bool unchanged = Snapshot(m.BottomAxis) == bottom && Snapshot(m.LeftAxis) == left;
        refused += unchanged ? 1 : 0;
        // Every zoom that took effect left both axes a value for each of their pixels.
        const auto doubles = [](const ChartAxis& a) {
            return DoublesInRange(a.Minimum(), a.Maximum());
        };
        QVERIFY2(doubles(m.BottomAxis) >= static_cast<std::uint64_t>(plot.width()) &&
                     doubles(m.LeftAxis) >= static_cast<std::uint64_t>(plot.height()),
                 qPrintable(QStringLiteral("drag %1: X [%2, %3], Y [%4, %5]")
                                .arg(drag)
                                .arg(m.BottomAxis.Minimum(), 0, 'g', 17)
                                .arg(m.BottomAxis.Maximum(), 0, 'g', 17)
                                .arg(m.LeftAxis.Minimum(), 0, 'g', 17)
                                .arg(m.LeftAxis.Maximum(), 0, 'g', 17)));
        // No point lies in the shown corner, so none may be drawn.
        QVERIFY2(!AnyPixel(image, w_->PlotRect(), kDataPoint), qPrintable(QString::number(drag)));
        // The saved picture is the same.
        QVERIFY(!AnyPixel(w_->RenderImage(), w_->PlotRect(), kDataPoint));
    }
    QVERIFY(refused > 0);  // the narrowest ranges were reached, and further zooms refused
    // Undoing still restores the fitted ranges.
    const QPoint c = w_->PlotRect().center();
    QTest::mousePress(w_, Qt::LeftButton, {}, c + QPoint(40, 40));
    QTest::mouseRelease(w_, Qt::LeftButton, {}, c - QPoint(40, 40));
    QVERIFY(m.BottomAxis.Minimum() < 0.5 && m.BottomAxis.Maximum() > 3.1);
}

void ChartWidgetTest::aScrollNeverLeavesAnAxisFewerValuesThanPixels() {
    // X shows exactly one double per pixel, up to 2, above which doubles lie twice as far apart.
    ChartModel& m = w_->Model();
    m.LeftAxis.SetMinMax(0, 100);
    m.BottomAxis.SetMinMax(1, 2);
    Painted(*w_);
    const int pixels = w_->PlotRect().width();
    const double step = std::ldexp(1.0, -52);
    m.BottomAxis.SetMinMax(2 - (pixels - 1) * step, 2);
    Painted(*w_);
    QCOMPARE(w_->PlotRect().width(), pixels);
    const auto scroll = [&](int dx) {
        const QPoint grab = w_->PlotRect().center();
        QTest::mousePress(w_, Qt::RightButton, {}, grab);
        QTest::mouseMove(w_, grab + QPoint(dx, 0));
        QTest::mouseRelease(w_, Qt::RightButton, {}, grab + QPoint(dx, 0));
        Painted(*w_);
    };
    // Dragging left brings values above 2 into view: fewer doubles than pixels, refused.
    const AxisSnapshot bottom = Snapshot(m.BottomAxis), left = Snapshot(m.LeftAxis);
    scroll(-30);
    QVERIFY(Snapshot(m.BottomAxis) == bottom);
    QVERIFY(Snapshot(m.LeftAxis) == left);
    // Dragging right stays below 2, with as many doubles as before.
    scroll(30);
    QCOMPARE(m.BottomAxis.Maximum(), 2 - 30 * step);
    QCOMPARE(DoublesInRange(m.BottomAxis.Minimum(), m.BottomAxis.Maximum()),
             static_cast<std::uint64_t>(pixels));
}

void ChartWidgetTest::smallDragsChangeNothing() {
    ChartModel& m = w_->Model();
    m.Series1.AddXY(1, 1);
    m.Series1.AddXY(2, 3);
    Painted(*w_);
    const QPoint c = w_->PlotRect().center();
    const AxisSnapshot before = Snapshot(m.BottomAxis);
    for (QPoint move : {QPoint(16, 100), QPoint(100, 16), QPoint(-16, -100)}) {
        QTest::mousePress(w_, Qt::LeftButton, {}, c);
        QTest::mouseRelease(w_, Qt::LeftButton, {}, c + move);
        Painted(*w_);
        QVERIFY(Snapshot(m.BottomAxis) == before);
        QVERIFY(m.LeftAxis.Automatic());
    }
    // Zoom from automatic ranges, then restore: automatic again.
    QTest::mousePress(w_, Qt::LeftButton, {}, c - QPoint(50, 50));
    QTest::mouseRelease(w_, Qt::LeftButton, {}, c + QPoint(50, 50));
    QVERIFY(!m.BottomAxis.Automatic());
    QTest::mousePress(w_, Qt::LeftButton, {}, c + QPoint(50, 50));
    QTest::mouseRelease(w_, Qt::LeftButton, {}, c - QPoint(50, 50));
    QVERIFY(m.BottomAxis.Automatic());
    QVERIFY(m.LeftAxis.Automatic());
}

void ChartWidgetTest::renderImageHasTheWidgetSizeAndAWhiteBackground() {
    w_->resize(321, 243);
    w_->Model().Series1.AddXY(1, 1);
    const QImage image = w_->RenderImage();
    QCOMPARE(image.size(), QSize(321, 243));
    QCOMPARE(image.pixel(1, 1), kWhite);
    QCOMPARE(image.pixel(image.width() / 2, 2), kWhite);
    // Inside the plot, away from grid and marker: the white background shows through.
    QCOMPARE(image.pixel(w_->PlotRect().left() + 1, w_->PlotRect().top() + 1), kWhite);
}

void ChartWidgetTest::signalsReportResizeAndRepaint() {
    QSignalSpy resized(w_, &ChartWidget::resized);
    QSignalSpy repainted(w_, &ChartWidget::repainted);
    w_->resize(300, 200);
    QCOMPARE(resized.count(), 1);
    w_->repaint();  // synchronous: the signal has come before repaint() returns
    QCOMPARE(repainted.count(), 1);
}

void ChartWidgetTest::inactiveSeriesAreNotDrawn() {
    ChartModel& m = w_->Model();
    m.BottomAxis.SetMinMax(-10, 10);
    m.LeftAxis.SetMinMax(-10, 10);
    m.Series1.AddXY(0, 0);
    m.Series3.AddXY(0, 0);
    m.Series3.SetActive(false);
    QImage image = Painted(*w_);
    const QRect plot = w_->PlotRect();
    const QPoint centre(RoundPixel((plot.left() + plot.right()) / 2.0),
                        RoundPixel((plot.top() + plot.bottom()) / 2.0));
    QCOMPARE(image.pixel(centre + QPoint(1, 1)), kDataPoint);
    m.Series3.SetActive(true);  // Series3 is drawn over Series1
    image = Painted(*w_);
    QCOMPARE(image.pixel(centre + QPoint(1, 1)), kProjectionPoint);
}

QTEST_MAIN(ChartWidgetTest)
#include "tst_chart_widget.moc"
