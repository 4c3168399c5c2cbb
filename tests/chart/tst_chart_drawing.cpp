// The fast marker and line drawing must give the pixels of plain QPainter drawing.

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <tuple>
#include <vector>

#include "analysis/animation_frames.h"
#include "analysis/animation_timing.h"
#include "analysis/cpu_features.h"
#include "analysis/projection.h"
#include "chart/view/axis_mapping.h"
#include "chart/view/chart_renderer.h"
#include "chart/view/line_rasteriser.h"
#include "chart/view/marker_blitter.h"
#include "chart/view/marker_planning.h"
#include "chart/view/pixel_canvas.h"
#include "marker_test_support.h"
#include "series_test_support.h"

using namespace morvik::chart;

Q_DECLARE_METATYPE(morvik::chart::MarkerShape)

namespace {

constexpr int kWidth = 120, kHeight = 100;
const QRect kPlot(QPoint(15, 10), QPoint(100, 85));

QImage WhiteImage() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The plot rectangle as clip; at ratio 2 each of its pixels is two device pixels wide and high.
PixelCanvas CanvasOf(QImage& image, int ratio = 1) {
    PixelCanvas c;
    c.bits = reinterpret_cast<std::uint32_t*>(image.bits());
    c.stride = image.bytesPerLine() / 4;
    c.left = kPlot.left() * ratio;
    c.top = kPlot.top() * ratio;
    c.right = (kPlot.right() + 1) * ratio - 1;
    c.bottom = (kPlot.bottom() + 1) * ratio - 1;
    return c;
}

// Values equal pixel positions: X runs right, Y runs down from row 0.
AxisMapping IdentityX() {
    return AxisMapping(0, kWidth - 1, 0, kWidth - 1);
}
AxisMapping IdentityY() {
    return AxisMapping(0, kHeight - 1, 0, kHeight - 1);
}

// The plot rectangle of a drawing whose origin lies at offset, on a white image.
QImage PlotOnWhite(const QImage& drawing, QPoint offset) {
    QImage image = WhiteImage();
    QPainter painter(&image);
    painter.drawImage(kPlot.topLeft(), drawing, kPlot.translated(offset));
    return image;
}

QString FirstDifference(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel (%1, %2): %3 vs %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 0, 16)
                    .arg(b.pixel(x, y), 0, 16);
    return {};
}

// The markers of both point series at size, as they are drawn in turn.
struct SeriesMarkers {
    MarkerStyle first = kSeries1Look.marker, second = kSeries3Look.marker;
    SeriesMarkers(MarkerShape shape, int size) {
        first.shape = second.shape = shape;
        first.size = second.size = size;
    }
};

// Vectors along a slanted line with some spread, around the origin, and their principal
// direction: the step 5 frames of a data set.
struct FrameData {
    explicit FrameData(std::size_t n) {
        std::mt19937_64 random(n);
        std::normal_distribution<double> along(0, 5), across(0, 1);
        for (std::size_t i = 0; i < n; ++i) {
            const double a = along(random), b = across(random);
            vectors.push_back({a - 0.5 * b, 0.5 * a + b});
        }
    }
    const morvik::Eigenvector pc{0x1.c9f25c5bfedd9p-1, 0x1.c9f25c5bfedd9p-2};
    std::vector<morvik::DataVector> vectors;
};

}  // namespace

class ChartDrawingTest : public QObject {
    Q_OBJECT
  private slots:
    void markersEqualQPainterRectangles_data();
    void markersEqualQPainterRectangles();
    void linesEqualQPainterLines();
    void manySegmentsOnTwoThreadsEqualOneByOne_data();
    void manySegmentsOnTwoThreadsEqualOneByOne();
    void farAndInvalidPositionsAreSkippedSafely();
    void markersAtRatioTwoAreTheMarkersDoubled_data();
    void markersAtRatioTwoAreTheMarkersDoubled();
    void chartAtRatioTwoHasDoubleResolution();
    void layoutIsComputedWithoutDrawing();
    void aKeptMarkerPlanShowsTheSeriesAsItIs();
    void wideCentreWalkKeepsWhatTheScalarWalkKeeps();
    void aPlanMadeAsAFrameIsWrittenIsPlanMarkersPlan_data();
    void aPlanMadeAsAFrameIsWrittenIsPlanMarkersPlan();
    void aFramePlannedAsWrittenIsDrawnAsAFreshRendererDrawsIt();
};

void ChartDrawingTest::markersEqualQPainterRectangles_data() {
    QTest::addColumn<MarkerShape>("shape");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("count");
    // Few points are drawn one by one; many take the filter that drops covered duplicates.
    // Sizes up to 6 draw whole markers with a blitter of their own, larger ones row by row.
    const MarkerShape square = MarkerShape::Square;
    QTest::newRow("square, size 1, few") << square << 1 << 200;
    QTest::newRow("square, size 2, few") << square << 2 << 300;
    QTest::newRow("square, size 4, few") << square << 4 << 300;
    QTest::newRow("square, size 9, few") << square << 9 << 50;
    QTest::newRow("square, size 2, many") << square << 2 << 20000;
    QTest::newRow("square, size 4, many") << square << 4 << 20000;
    QTest::newRow("square, size 7, many") << square << 7 << 5000;
    // Each series large enough to be planned in two halves on two threads.
    QTest::newRow("square, size 2, two threads") << square << 2 << 140000;
}

void ChartDrawingTest::markersEqualQPainterRectangles() {
    QFETCH(MarkerShape, shape);
    QFETCH(int, size);
    QFETCH(int, count);
    std::mt19937 rng(static_cast<unsigned>(size * 1000 + count));
    // Positions reach beyond the plot on every side, fractions exercise the rounding.
    std::uniform_real_distribution<double> px(-5, kWidth + 5), py(-5, kHeight + 5);
    std::vector<double> xs, ys;
    for (int i = 0; i < count; ++i) {
        xs.push_back(px(rng));
        ys.push_back(py(rng));
    }
    // Two series in turn, as Series1 and Series3 are drawn, so overlap order shows.
    const SeriesMarkers styles(shape, size);
    const std::size_t half = xs.size() / 2;
    const std::span<const double> xsAll(xs), ysAll(ys);
    const std::span<const double> firstXs = xsAll.first(half), firstYs = ysAll.first(half);
    const std::span<const double> secondXs = xsAll.subspan(half), secondYs = ysAll.subspan(half);

    QImage fast = WhiteImage();
    MarkerScratch scratch;
    const PixelCanvas canvas = CanvasOf(fast);
    DrawMarkers(canvas, IdentityX(), IdentityY(), firstXs, firstYs, styles.first, scratch);
    DrawMarkers(canvas, IdentityX(), IdentityY(), secondXs, secondYs, styles.second, scratch);

    const QImage reference = ReferenceMarkerImage(
        fast.size(), kPlot, IdentityX(), IdentityY(),
        {{firstXs, firstYs, styles.first}, {secondXs, secondYs, styles.second}});
    QCOMPARE(FirstDifference(fast, reference), QString());
}

void ChartDrawingTest::linesEqualQPainterLines() {
    std::mt19937 rng(11);
    // End points stay inside the image, so QPainter rasterises the whole line as given; only
    // the plot rectangle is compared, where the fast lines are clipped.
    std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1);
    const QRgb orange = qRgb(255, 128, 0);
    for (int round = 0; round < 200; ++round) {
        QImage fast = WhiteImage();
        QImage reference = WhiteImage();
        const PixelCanvas canvas = CanvasOf(fast);
        QPainter painter(&reference);
        painter.setPen(QPen(QColor(orange), 1));
        for (int i = 0; i < 8; ++i) {
            const int x0 = px(rng), y0 = py(rng);
            int x1 = px(rng), y1 = py(rng);
            if (i == 0) x1 = x0;           // vertical
            if (i == 1) y1 = y0;           // horizontal
            if (i == 2) x1 = x0, y1 = y0;  // a single point
            DrawSegment(canvas, x0, y0, x1, y1, orange);
            painter.drawLine(QPoint(x0, y0), QPoint(x1, y1));
        }
        painter.end();
        QCOMPARE(FirstDifference(fast, PlotOnWhite(reference, QPoint())), QString());
    }
}

void ChartDrawingTest::manySegmentsOnTwoThreadsEqualOneByOne_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("one pixel") << 1;
    QTest::newRow("three pixels") << 3;
}

// Enough segments for the two-thread path, where the second half of them is drawn into a
// mask laid over the first: the first half short ones left of the middle column, the second
// half right of it (so only the mask covers that side, edges included) and some out to far
// ends, cut to the guard band first.
void ChartDrawingTest::manySegmentsOnTwoThreadsEqualOneByOne() {
    QFETCH(int, width);
    constexpr int kCount = 100'000;
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> leftX(-20, kWidth / 2.0),
        rightX(kWidth / 2.0, kWidth + 20);
    std::uniform_real_distribution<double> anyY(-20, kHeight + 20);
    std::uniform_real_distribution<double> near(-3, 3), far(-1e7, 1e7);
    std::vector<double> x0s, y0s, x1s, y1s;
    for (int i = 0; i < kCount; ++i) {
        const double x = i < kCount / 2 ? leftX(rng) : rightX(rng), y = anyY(rng);
        const double farX = far(rng), farY = far(rng);
        x0s.push_back(x);
        y0s.push_back(y);
        const bool farEnd = i >= kCount / 2 && i % 50 < 3;  // to the side, up or down, both
        x1s.push_back(farEnd && i % 50 != 1 ? farX : x + near(rng));
        y1s.push_back(farEnd && i % 50 != 0 ? farY : y + near(rng));
    }
    QImage twoThreads = WhiteImage(), oneByOne = WhiteImage();
    const QRgb green = qRgb(0, 160, 0);
    DrawSegments(CanvasOf(twoThreads), IdentityX(), IdentityY(), x0s, y0s, x1s, y1s, green, width);
    for (std::size_t i = 0; i < x0s.size(); ++i)
        DrawSegment(CanvasOf(oneByOne), x0s[i], y0s[i], x1s[i], y1s[i], green, width);
    QCOMPARE(FirstDifference(twoThreads, oneByOne), QString());
    QVERIFY(FirstDifference(twoThreads, WhiteImage()) != QString());
}

void ChartDrawingTest::farAndInvalidPositionsAreSkippedSafely() {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const double big = std::numeric_limits<double>::max();
    QImage image = WhiteImage();
    const PixelCanvas canvas = CanvasOf(image);
    MarkerScratch scratch;
    const std::vector<double> xs = {inf, -inf, nan, big, -big, 1e12, 50, 3e9};
    const std::vector<double> ys = {50, 50, 50, 50, 50, 50, nan, -3e9};
    DrawMarkers(canvas, IdentityX(), IdentityY(), xs, ys, kSeries1Look.marker, scratch);
    QCOMPARE(FirstDifference(image, WhiteImage()), QString());

    // A line from far outside crossing the plot is drawn where it crosses, and only there.
    DrawSegment(canvas, -1e300, 40, 1e300, 40, qRgb(255, 0, 0));
    DrawSegment(canvas, nan, 0, 50, 50, qRgb(255, 0, 0));
    DrawSegment(canvas, -inf, 30, 50, 30, qRgb(255, 0, 0));
    for (int x = 0; x < kWidth; ++x) {
        const bool inPlot = x >= kPlot.left() && x <= kPlot.right();
        QCOMPARE(image.pixel(x, 40), inPlot ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
    }
    QCOMPARE(image.pixel(50, 30), qRgb(255, 255, 255));
}

void ChartDrawingTest::markersAtRatioTwoAreTheMarkersDoubled_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("count");
    QTest::newRow("size 1, few") << 1 << 200;
    QTest::newRow("size 4, few") << 4 << 300;
    QTest::newRow("size 4, many") << 4 << 20000;
}

// Whole-pixel positions: each device-pixel marker is the one-pixel marker doubled, outline
// included, with the same clipping and the same order where markers overlap.
void ChartDrawingTest::markersAtRatioTwoAreTheMarkersDoubled() {
    QFETCH(int, size);
    QFETCH(int, count);
    std::mt19937 rng(static_cast<unsigned>(size * 7 + count));
    std::uniform_int_distribution<int> px(-5, kWidth + 5), py(-5, kHeight + 5);
    std::vector<double> xs, ys;
    for (int i = 0; i < count; ++i) {
        xs.push_back(px(rng));
        ys.push_back(py(rng));
    }
    const std::span<const double> xsAll(xs), ysAll(ys);
    const std::size_t half = xs.size() / 2;
    const SeriesMarkers styles(MarkerShape::Square, size);
    auto draw = [&](QImage& image, int ratio) {
        MarkerScratch scratch;
        const PixelCanvas canvas = CanvasOf(image, ratio);
        const AxisMapping x = IdentityX().Scaled(ratio), y = IdentityY().Scaled(ratio);
        DrawMarkers(canvas, x, y, xsAll.first(half), ysAll.first(half), styles.first, scratch,
                    ratio);
        DrawMarkers(canvas, x, y, xsAll.subspan(half), ysAll.subspan(half), styles.second, scratch,
                    ratio);
    };
    QImage single = WhiteImage();
    draw(single, 1);
    QImage doubled(2 * kWidth, 2 * kHeight, QImage::Format_RGB32);
    doubled.fill(Qt::white);
    draw(doubled, 2);
    const QImage expected =
        single.scaled(doubled.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QCOMPARE(FirstDifference(doubled, expected), QString());

    // Between whole pixels a marker's even device side is centred on its exact position, to
    // within half a device pixel (rounding the pixel first would be off by up to one).
    for (int tenth = 0; tenth < 10; ++tenth) {
        const double position = 40 + tenth / 10.0;
        QImage image(2 * kWidth, 2 * kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        MarkerScratch scratch;
        const std::vector<double> at = {position};
        DrawMarkers(CanvasOf(image, 2), IdentityX().Scaled(2), IdentityY().Scaled(2), at, at,
                    styles.first, scratch, 2);
        const int row = 2 * RoundPixel(position);
        int first = 0, last = 2 * kWidth - 1;
        while (image.pixel(first, row) == qRgb(255, 255, 255)) ++first;
        while (image.pixel(last, row) == qRgb(255, 255, 255)) --last;
        QCOMPARE(last - first + 1, 2 * (2 * size + 1));
        const double deviceCentre = (first + last + 1) / 2.0;  // in device pixel edges
        QVERIFY2(std::abs(deviceCentre - 2 * (position + 0.5)) <= 0.5,
                 qPrintable(QString::number(position)));
    }
}

// The whole chart at ratio 2: twice the pixels, the same layout in widget pixels, markers of
// twice the extent, and every kind of series drawn, including values far outside the plot.
void ChartDrawingTest::chartAtRatioTwoHasDoubleResolution() {
    ChartModel model;
    model.BottomAxis.SetMinMax(-10, 10);
    model.LeftAxis.SetMinMax(-10, 10);
    model.Series1.AddXY(0, 0);
    model.Series1.AddXY(9.9, -9.9);  // clipped at the plot's corner
    model.Series1.AddXY(1e300, 0);
    model.Series2.SetActive(true);
    model.Series2.AddXY(-1e300, 8);  // away from the marker at (0, 0)
    model.Series2.AddXY(1e300, 8);
    model.Series3.SetActive(true);
    model.Series3.AddXY(5, 5);
    model.Series4.SetActive(true);
    AddArrow(model.Series4, -5, 5, 5, 6);
    AddArrow(model.Series4, -1e300, 0, 1e300, 1);
    const QRgb fill = PixelOf(model.Series1.Marker().fill);
    const QFont font;
    const QLocale locale = QLocale::c();
    ChartRenderer renderer;

    QImage single(300, 240, QImage::Format_RGB32);
    const ChartLayout layout = renderer.Render(model, single, font, locale);
    QImage doubled(600, 480, QImage::Format_RGB32);
    doubled.setDevicePixelRatio(2);
    const ChartLayout doubledLayout = renderer.Render(model, doubled, font, locale);
    QCOMPARE(doubled.size(), QSize(600, 480));
    QVERIFY(layout.valid && doubledLayout.valid);
    QCOMPARE(doubledLayout.plot, layout.plot);

    // The fill of the marker at (0, 0) along its row: where it starts and how wide it is.
    auto fillRun = [fill](const QImage& image, QPoint centre) {
        int left = centre.x(), right = centre.x();
        while (left > 0 && image.pixel(left - 1, centre.y()) == fill) --left;
        while (right + 1 < image.width() && image.pixel(right + 1, centre.y()) == fill) ++right;
        return std::pair{left, right - left + 1};
    };
    const QPoint centre(RoundPixel(layout.x.ToPixel(0)), RoundPixel(layout.y.ToPixel(0)) + 1);
    QCOMPARE(single.pixel(centre), fill);
    QCOMPARE(doubled.pixel(centre * 2), fill);
    const auto [singleLeft, singleWidth] = fillRun(single, centre);
    const auto [doubledLeft, doubledWidth] = fillRun(doubled, centre * 2);
    QCOMPARE(singleWidth, 2 * model.Series1.PointerSize() - 1);
    QVERIFY(std::abs(doubledWidth - 2 * singleWidth) <= 1);
    QVERIFY(std::abs(doubledLeft - 2 * singleLeft) <= 1);
}

// The layout alone: automatic ranges that hold the markers whole, ticks inside the plot, X
// labels apart and inside the chart, fixed axes kept, and no plot in a chart too small for one.
void ChartDrawingTest::layoutIsComputedWithoutDrawing() {
    ChartModel model;
    for (int i = 0; i <= 40; ++i) model.Series1.AddXY(i * 250.0, -i * 0.125);
    const QFont font;
    const QFontMetrics fm(font);
    const QLocale locale = QLocale::c();

    const ChartLayout layout = LayoutChart(model, QSize(400, 300), fm, locale);
    QVERIFY(layout.valid);
    QVERIFY(layout.automaticX && layout.automaticY);
    const int pad = model.Series1.PointerSize() + 1;  // the extreme markers lie this far inside
    QCOMPARE(RoundPixel(layout.x.ToPixel(0)), layout.plot.left() + pad);
    QCOMPARE(RoundPixel(layout.x.ToPixel(10000)), layout.plot.right() - pad);
    QCOMPARE(RoundPixel(layout.y.ToPixel(-5)), layout.plot.bottom() - pad);
    QCOMPARE(layout.x.Minimum(), layout.automaticX->minimum);
    QCOMPARE(layout.y.Maximum(), layout.automaticY->maximum);
    QVERIFY(layout.xLabels.size() >= 2 && layout.yLabels.size() >= 2);
    QCOMPARE(layout.xLabelBoxes.size(), layout.xLabels.size());
    for (std::size_t i = 0; i < layout.xLabels.size(); ++i) {
        QVERIFY(layout.xTickPixels[i] >= layout.plot.left());
        QVERIFY(layout.xTickPixels[i] <= layout.plot.right());
        QVERIFY(QRect(QPoint(0, 0), layout.size).contains(layout.xLabelBoxes[i]));
        if (i > 0) QVERIFY(layout.xLabelBoxes[i - 1].right() < layout.xLabelBoxes[i].left());
    }
    for (int y : layout.yTickPixels) QVERIFY(y >= layout.plot.top() && y <= layout.plot.bottom());

    // Rendering stores the ranges of this layout into the automatic axes.
    QImage image(400, 300, QImage::Format_RGB32);
    ChartRenderer().Render(model, image, font, locale);
    QCOMPARE(model.BottomAxis.Minimum(), layout.automaticX->minimum);
    QCOMPARE(model.LeftAxis.Maximum(), layout.automaticY->maximum);

    model.BottomAxis.SetMinMax(-1, 1);
    const ChartLayout fixedX = LayoutChart(model, QSize(400, 300), fm, locale);
    QVERIFY(!fixedX.automaticX && fixedX.automaticY);
    QCOMPARE(fixedX.x.Minimum(), -1.0);
    QCOMPARE(fixedX.x.Maximum(), 1.0);

    QVERIFY(!LayoutChart(model, QSize(400, 20), fm, locale).valid);
}

// A renderer keeps the marker plan of a series that has not changed. The picture must still be
// that of a fresh renderer: after points are written by index, and for another model built in
// the same place with as many changes (the same address and revision).
void ChartDrawingTest::aKeptMarkerPlanShowsTheSeriesAsItIs() {
    const QFont font;
    const QLocale locale = QLocale::c();
    auto fresh = [&](ChartModel& model) {
        QImage image(300, 240, QImage::Format_RGB32);
        ChartRenderer().Render(model, image, font, locale);
        return image;
    };
    ChartRenderer kept;
    auto drawn = [&](ChartModel& model) {
        QImage image(300, 240, QImage::Format_RGB32);
        kept.Render(model, image, font, locale);
        return image;
    };
    std::optional<ChartModel> model;
    for (double shift : {0.0, 3.0}) {
        model.emplace();
        model->BottomAxis.SetMinMax(-10, 10);
        model->LeftAxis.SetMinMax(-10, 10);
        model->Series3.SetActive(true);
        for (int i = 0; i < 5; ++i) {
            model->Series1.AddXY(i - shift, i);
            model->Series3.AddXY(-i, i + shift);
        }
        QCOMPARE(FirstDifference(drawn(*model), fresh(*model)), QString());
        QCOMPARE(FirstDifference(drawn(*model), fresh(*model)), QString());  // plans kept
        model->Series1.WritableXValues()[2] = 7;
        model->Series1.ValuesChanged();
        QCOMPARE(FirstDifference(drawn(*model), fresh(*model)), QString());
    }
}

void ChartDrawingTest::aPlanMadeAsAFrameIsWrittenIsPlanMarkersPlan_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("range");  // the axes run from -range to range
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("ratio");
    // Below the size that filters duplicates, one thread, two threads; zoomed in so that most
    // points fall outside the clip; markers scaled to a high-density screen.
    QTest::newRow("few") << 1000 << 12.0 << 2 << 1.0;
    QTest::newRow("one thread") << 5001 << 12.0 << 2 << 1.0;
    QTest::newRow("two threads") << 70001 << 12.0 << 2 << 1.0;
    QTest::newRow("two threads, most outside") << 70001 << 2.0 << 4 << 1.0;
    QTest::newRow("two threads, ratio 1.5") << 70001 << 12.0 << 2 << 1.5;
}

void ChartDrawingTest::aPlanMadeAsAFrameIsWrittenIsPlanMarkersPlan() {
    QFETCH(int, count);
    QFETCH(double, range);
    QFETCH(int, size);
    QFETCH(double, ratio);
    const FrameData data(static_cast<std::size_t>(count));
    QImage image = WhiteImage();
    const PixelCanvas canvas = CanvasOf(image);
    const AxisMapping x(-range, range, kPlot.left(), kPlot.right());
    const AxisMapping y(-range, range, kPlot.bottom(), kPlot.top());
    std::vector<double> xs(data.vectors.size()), ys(data.vectors.size());
    MarkerScratch scratch, expectedScratch;
    MarkerPlan plan, expected;
    for (int frame : {1, 16, morvik::kProjectionTiming.frames}) {
        MarkerPlanner planner(canvas, x, y, xs.size(), true, size, ratio, scratch, plan);
        morvik::ProjectionFrame(data.pc, data.vectors, frame, xs, ys, &planner);
        QVERIFY(planner.Finish());
        PlanMarkers(canvas, x, y, xs, ys, size, expectedScratch, expected, ratio);
        QVERIFY(!expected.centres.empty());
        QCOMPARE(plan.centres, expected.centres);
        QCOMPARE(std::make_tuple(plan.areaLeft, plan.areaTop, plan.areaWidth, plan.size),
                 std::make_tuple(expected.areaLeft, expected.areaTop, expected.areaWidth,
                                 expected.size));
        QCOMPARE(plan.ratio, expected.ratio);
    }
    // A planner that misses points leaves no plan.
    MarkerPlanner partial(canvas, x, y, xs.size(), true, size, ratio, scratch, plan);
    const std::size_t second = xs.size() / 2;
    partial.Take(1, second, std::span(xs).subspan(second), std::span(ys).subspan(second));
    QVERIFY(!partial.Finish());
    QVERIFY(plan.centres.empty());
}

// A frame whose markers were planned as it was written draws as a fresh renderer draws it; where
// the next drawing goes elsewhere (another size, other axes) the plan is made again.
void ChartDrawingTest::aFramePlannedAsWrittenIsDrawnAsAFreshRendererDrawsIt() {
    const QFont font;
    const QLocale locale = QLocale::c();
    const auto draw = [&](ChartRenderer& renderer, ChartModel& model, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        renderer.Render(model, image, font, locale);
        return image;
    };
    const FrameData data(70001);
    ChartModel model;
    model.BottomAxis.SetMinMax(-12, 12);
    model.LeftAxis.SetMinMax(-12, 12);
    model.Series1.AddPoints(data.vectors);
    model.Series1.SetPointerSize(2);
    model.Series3.AddPoints(data.vectors);  // drawn over and under by the moving points
    const std::span<double> xs = model.Series1.WritableXValues();
    const std::span<double> ys = model.Series1.WritableYValues();
    ChartRenderer kept;
    // Frame `frame` written with the kept renderer's sink; true when its plan was kept.
    const auto writeFrame = [&](int frame) {
        morvik::PositionSink* sink = kept.PlanAsWritten(model.Series1);
        morvik::ProjectionFrame(data.pc, data.vectors, frame, xs, ys, sink);
        model.Series1.ValuesChanged();
        return sink != nullptr && kept.KeepPlanAsWritten(model.Series1);
    };
    const QSize size(300, 240);
    draw(kept, model, size);
    for (int frame = 1; frame <= morvik::kProjectionTiming.frames; frame += 7) {
        QVERIFY(writeFrame(frame));
        ChartRenderer fresh;
        QCOMPARE(FirstDifference(draw(kept, model, size), draw(fresh, model, size)), QString());
    }
    // Planned for the last drawing, drawn at another size or with other axes.
    for (int change = 0; change < 2; ++change) {
        QVERIFY(writeFrame(3 + change));
        const QSize other = change == 0 ? QSize(310, 250) : size;
        if (change == 1) model.BottomAxis.SetMinMax(-3, 12);
        ChartRenderer fresh;
        QCOMPARE(FirstDifference(draw(kept, model, other), draw(fresh, model, other)), QString());
    }
    // Nothing to plan for before a first drawing.
    QVERIFY(!ChartRenderer().PlanAsWritten(model.Series1));
}

QTEST_MAIN(ChartDrawingTest)
// The vector walk over the points must keep the very centres of the scalar walk, in the same
// order: for values mapping near the bounds and the area's edges (where the range checks and the
// rounding decide), NaN, infinities and huge values, and parts of any length and start.
void ChartDrawingTest::wideCentreWalkKeepsWhatTheScalarWalkKeeps() {
    if (!morvik::cpu::HasAvx512()) QSKIP("no AVX-512 here");
    std::mt19937_64 random(3);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int trial = 0; trial < 300; ++trial) {
        const int width = 1 + static_cast<int>(random() % 40),
                  height = 1 + static_cast<int>(random() % 40);
        const AxisMapping x(-3, 5, 0.5, width - 0.5), y(-2, 2, height - 0.5, -0.5);
        CentreGrid grid;
        grid.x = x.PixelTerms();
        grid.y = y.PixelTerms();
        grid.loX = grid.loY = -1.5;
        grid.hiX = width + 0.5;
        grid.hiY = height + 0.5;
        grid.width = static_cast<unsigned>(width);
        grid.height = static_cast<unsigned>(height);
        // Now and then more points than the vector walk takes in one block.
        const std::size_t n = random() % (trial % 10 == 0 ? 6000 : 300);
        std::vector<double> xs(n), ys(n);
        std::uniform_real_distribution<double> spread(-6, 8);
        // Values at the bounds, at the rounding edge between two pixels, and anywhere.
        const auto value = [&](const AxisMapping& m, double loPixel, double hiPixel) -> double {
            switch (random() % 12) {
                case 0:
                    return nan;
                case 1:
                    return random() % 2 ? inf : -inf;
                case 2:
                    return random() % 2 ? 1e300 : -1e300;
                case 3:
                    return -0.0;
                case 4:
                    return static_cast<double>(m.ToValue(loPixel));
                case 5:
                    return static_cast<double>(m.ToValue(hiPixel));
                case 6:
                    return static_cast<double>(m.ToValue(std::floor(spread(random)) + 0.5));
                default:
                    return spread(random);
            }
        };
        for (std::size_t i = 0; i < n; ++i) {
            xs[i] = value(x, -1.5, width + 0.5);
            ys[i] = value(y, -1.5, height + 0.5);
        }
        // Parts of any length that start anywhere.
        const std::size_t begin = n == 0 ? 0 : random() % std::min<std::size_t>(n, 20);
        const std::size_t area = static_cast<std::size_t>(width) * height;
        std::vector<std::int32_t> scalarOut(area + 1), wideOut(area + 1);
        std::vector<std::uint8_t> scalarSeen(area + kSeenReadPast), wideSeen(area + kSeenReadPast);
        const std::size_t scalarKept = WalkCentres(grid, xs.data() + begin, ys.data() + begin,
                                                   n - begin, scalarOut.data(), scalarSeen.data());
        const std::size_t wideKept = WalkCentresWide(grid, xs.data() + begin, ys.data() + begin,
                                                     n - begin, wideOut.data(), wideSeen.data());
        QCOMPARE(wideKept, scalarKept);
        scalarOut.resize(scalarKept);
        wideOut.resize(wideKept);
        QCOMPARE(wideOut, scalarOut);
        QCOMPARE(wideSeen, scalarSeen);
    }
}

#include "tst_chart_drawing.moc"
