// Chart drawing and filling speed: full redraws at 500 x 500 and adding points out of order.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "analysis/animation_frames.h"
#include "analysis/animation_timing.h"
#include "analysis/cpu_features.h"
#include "analysis/projection.h"
#include "chart/model/point_survey.h"
#include "chart/model/stable_order.h"
#include "chart/view/chart_widget.h"
#include "chart/view/marker_blitter.h"
#include "chart/view/marker_planning.h"
#include "tests/chart/marker_test_support.h"

using morvik::chart::ChartModel;
using morvik::chart::ChartWidget;

namespace {

// Points spread over the plot like a data set: a correlated cloud.
void FillCloud(morvik::chart::ChartSeries& series, std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> d(0, 1);
    for (std::size_t i = 0; i < count; ++i) {
        const double a = d(rng), b = d(rng);
        series.AddXY(a, 0.6 * a + 0.4 * b);
    }
    series.PlacePendingPoints();
}

struct Chart {
    ChartWidget widget;
    Chart() {
        widget.resize(500, 500);
        widget.show();
        // repaint() draws only once the window is exposed.
        for (int i = 0; i < 100 && !(widget.windowHandle() && widget.windowHandle()->isExposed());
             ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ChartModel& m = widget.Model();
        m.Series2.SetActive(false);
        m.Series3.SetActive(false);
        m.Series4.SetActive(false);
    }
    void Redraw(benchmark::State& state) {
        int paints = 0;
        QObject::connect(&widget, &ChartWidget::repainted, [&paints] { ++paints; });
        for (auto _ : state) {
            widget.Model().Series1.ValuesChanged();  // as an animation frame does
            widget.repaint();
        }
        if (paints < state.iterations()) state.SkipWithError("the widget did not paint");
    }
};

void BM_RedrawDataPoints(benchmark::State& state) {
    Chart chart;
    ChartModel& m = chart.widget.Model();
    FillCloud(m.Series1, static_cast<std::size_t>(state.range(0)), 1);
    SetPointSize(m, static_cast<int>(state.range(1)));
    chart.Redraw(state);
}
BENCHMARK(BM_RedrawDataPoints)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {2, 4}})
    ->ArgNames({"points", "size"})
    ->Unit(benchmark::kMillisecond);

// An animation frame of the projection step: data points and projection points, with the
// principal component line, on fixed ranges.
void BM_RedrawDataAndProjectionPoints(benchmark::State& state) {
    Chart chart;
    ChartModel& m = chart.widget.Model();
    FillCloud(m.Series1, 1'000'000, 1);
    FillCloud(m.Series3, 1'000'000, 2);
    SetPointSize(m, static_cast<int>(state.range(0)));
    m.Series2.SetActive(true);
    m.Series3.SetActive(true);
    FitAxes(m);
    DrawPrincipalComponent(m, 0.8, 0.6);
    chart.Redraw(state);
}
BENCHMARK(BM_RedrawDataAndProjectionPoints)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("size")
    ->Unit(benchmark::kMillisecond);

// Projection lines: from each data point to its projection on the line along (0.8, 0.6).
void BM_RedrawArrows(benchmark::State& state) {
    Chart chart;
    ChartModel& m = chart.widget.Model();
    std::mt19937 rng(3);
    std::normal_distribution<double> d(0, 1);
    std::vector<std::array<double, 4>> arrows(1'000'000);
    for (auto& arrow : arrows) {
        const double x = d(rng), y = 0.6 * x + 0.4 * d(rng);
        const double t = 0.8 * x + 0.6 * y;
        arrow = {x, y, 0.8 * t, 0.6 * t};
    }
    m.Series4.AddArrows(arrows.size(), [&](std::size_t first, std::size_t count,
                                           const std::array<double*, 4>& out) {
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t c = 0; c < 4; ++c) out[c][k] = arrows[first + k][c];
    });
    m.Series1.SetActive(false);
    m.Series4.SetActive(true);
    chart.Redraw(state);
}
BENCHMARK(BM_RedrawArrows)->Unit(benchmark::kMillisecond);

void BM_AddPointsInRandomOrder(benchmark::State& state) {
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> d(-1, 1);
    std::vector<double> xs(static_cast<std::size_t>(state.range(0)));
    for (double& x : xs) x = d(rng);
    for (auto _ : state) {
        ChartModel model;
        for (double x : xs) model.Series1.AddXY(x, x);
        model.Series1.PlacePendingPoints();
        benchmark::DoNotOptimize(model.Series1.XValues().data());
    }
}
BENCHMARK(BM_AddPointsInRandomOrder)
    ->Arg(1'000'000)
    ->ArgName("points")
    ->Unit(benchmark::kMillisecond);

// 1M and 10M points, in wall time (the work runs on two threads).
void OneAndTenMillionPoints(benchmark::internal::Benchmark* b) {
    b->Arg(1'000'000)->Arg(10'000'000)->ArgName("points")->Unit(benchmark::kMillisecond);
    b->UseRealTime();
}

// n normally distributed points, the data set of the benchmarks below.
std::vector<morvik::DataVector> NormalCloud(std::size_t n) {
    std::mt19937 rng(6);
    std::normal_distribution<double> d(3, 10);
    std::vector<morvik::DataVector> data(n);
    for (auto& point : data) point = {d(rng), d(rng)};
    return data;
}

// A data set's points added in one call through a point source: one sorting pass from the data
// straight into an empty series, on one thread, with passes of its own for the X survey and
// the bounds. The series is new each time, as on opening a file. The baseline of
// BM_AddDataVectors.
void BM_AddPointsInBulk(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<morvik::DataVector> data = NormalCloud(n);
    const morvik::chart::PointSource<2> source = morvik::chart::PointsOf(data);
    for (auto _ : state) {
        ChartModel model;
        model.Series1.AddXYs(n, source);
        benchmark::DoNotOptimize(model.Series1.Bounds());
    }
}
BENCHMARK(BM_AddPointsInBulk)->Apply(OneAndTenMillionPoints);

// The same data as data vectors, as step 1 adds them after a reading: the survey (X order and
// bounds) comes from the reading, so only the two-thread sort is timed.
void BM_AddDataVectors(benchmark::State& state) {
    const std::vector<morvik::DataVector> data =
        NormalCloud(static_cast<std::size_t>(state.range(0)));
    const morvik::chart::PointsSurvey survey = morvik::chart::SurveyPoints(data);
    for (auto _ : state) {
        ChartModel model;
        model.Series1.AddPoints(data, &survey);
        benchmark::DoNotOptimize(model.Series1.Bounds());
    }
}
BENCHMARK(BM_AddDataVectors)->Apply(OneAndTenMillionPoints);

// The survey a reading takes for Series1 (X order and bounds), handed the data set in the
// reader's blocks of 4096 vectors on one thread: eight vectors at a time where that is exact,
// against its baseline, one vector at a time.
void SurveyInReaderBlocks(benchmark::State& state, bool oneAtATime) {
    const std::vector<morvik::DataVector> data =
        NormalCloud(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        morvik::chart::PointsSurvey survey;
        if (oneAtATime) {
            for (const morvik::DataVector v : data) survey.Take(v);
        } else {
            morvik::chart::ReadingSurvey reading;
            reading.Start(1);
            for (std::size_t at = 0; at < data.size(); at += 4096)
                reading.Take(
                    0, std::span(data).subspan(at, std::min<std::size_t>(4096, data.size() - at)));
            survey = reading.Result();
        }
        benchmark::DoNotOptimize(survey);
    }
}
void BM_SurveyReading(benchmark::State& state) {
    SurveyInReaderBlocks(state, false);
}
void BM_SurveyReadingBaseline(benchmark::State& state) {
    SurveyInReaderBlocks(state, true);
}
BENCHMARK(BM_SurveyReading)->Apply(OneAndTenMillionPoints);
BENCHMARK(BM_SurveyReadingBaseline)->Apply(OneAndTenMillionPoints);

// Drawing markers alone, 1M points of a cloud at size 2 on a 500 x 500 plot: the marker blitter
// (which drops markers that later ones cover) against its baseline, the drawing tests'
// reference: QPainter drawing every marker as a filled rectangle with an outline.
struct MarkerCloud {
    std::vector<double> xs, ys;
    morvik::chart::AxisMapping x{-4, 4, 0, 499}, y{-4, 4, 499, 0};
    MarkerCloud() {
        std::mt19937 rng(1);
        std::normal_distribution<double> d(0, 1);
        for (int i = 0; i < 1'000'000; ++i) {
            const double a = d(rng), b = d(rng);
            xs.push_back(a);
            ys.push_back(0.6 * a + 0.4 * b);
        }
    }
};
// Series1's markers at size 2.
morvik::chart::MarkerStyle CloudMarkers() {
    morvik::chart::MarkerStyle style = morvik::chart::kSeries1Look.marker;
    style.size = 2;
    return style;
}

void BM_DrawMarkers(benchmark::State& state) {
    const MarkerCloud cloud;
    QImage image(500, 500, QImage::Format_RGB32);
    morvik::chart::PixelCanvas canvas;
    canvas.bits = reinterpret_cast<std::uint32_t*>(image.bits());
    canvas.stride = image.bytesPerLine() / 4;
    canvas.left = canvas.top = 0;
    canvas.right = canvas.bottom = 499;
    morvik::chart::MarkerScratch scratch;
    const morvik::chart::MarkerStyle style = CloudMarkers();
    for (auto _ : state) {
        image.fill(Qt::white);
        DrawMarkers(canvas, cloud.x, cloud.y, cloud.xs, cloud.ys, style, scratch);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_DrawMarkers)->Unit(benchmark::kMillisecond);

// The planning's walk alone, on one thread: 1M points mapped to their centres on a 500 x 500
// grid and the centres not covered yet kept, eight points at a time with AVX-512
// (BM_WalkCentres) against the scalar walk (its baseline). The two keep the same centres.
void WalkCentres(benchmark::State& state, bool wide) {
    if (wide && !morvik::cpu::HasAvx512()) {
        state.SkipWithError("no AVX-512 on this processor");
        return;
    }
    const MarkerCloud cloud;
    morvik::chart::CentreGrid grid;
    grid.x = cloud.x.PixelTerms();
    grid.y = cloud.y.PixelTerms();
    grid.loX = grid.loY = -1.0;
    grid.hiX = grid.hiY = 500.0;
    grid.width = grid.height = 500;
    std::vector<std::int32_t> out(500 * 500 + 1);
    std::vector<std::uint8_t> seen(500 * 500 + morvik::chart::kSeenReadPast);
    const auto walk = wide ? morvik::chart::WalkCentresWide : morvik::chart::WalkCentres;
    for (auto _ : state) {
        std::fill(seen.begin(), seen.end(), std::uint8_t{0});
        benchmark::DoNotOptimize(
            walk(grid, cloud.xs.data(), cloud.ys.data(), cloud.xs.size(), out.data(), seen.data()));
    }
}
void BM_WalkCentres(benchmark::State& state) {
    WalkCentres(state, true);
}
void BM_WalkCentresBaseline(benchmark::State& state) {
    WalkCentres(state, false);
}
BENCHMARK(BM_WalkCentres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkCentresBaseline)->Unit(benchmark::kMillisecond);

void BM_DrawMarkersBaseline(benchmark::State& state) {
    const MarkerCloud cloud;
    QImage image(500, 500, QImage::Format_RGB32);
    const morvik::chart::MarkerStyle style = CloudMarkers();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintReferenceMarkers(painter, cloud.x, cloud.y, cloud.xs, cloud.ys, style);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_DrawMarkersBaseline)->Unit(benchmark::kMillisecond);

// A step 5 frame of a cloud's vectors (from their paths, on two threads, as the main window
// computes it) and the plan of its markers at size 2 on a 500 x 500 plot: planned from each
// block of positions as the frame writes it, against its baseline, the frame and then a
// planning pass over all its positions.
template <bool AsWritten>
void ProjectionFrameAndPlan(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<morvik::DataVector> vectors = NormalCloud(n);
    const morvik::Eigenvector pc{0x1.b7d8c4a5e7a3bp-1, 0x1.07b4b7bf4a5a2p-1};
    morvik::ProjectionPaths paths;
    if (!paths.TryCompute(pc, vectors)) return state.SkipWithError("no memory for the paths");
    std::vector<double> xs(n), ys(n);
    morvik::chart::PixelCanvas canvas;
    canvas.left = canvas.top = 0;
    canvas.right = canvas.bottom = 499;
    const morvik::chart::AxisMapping x{-27, 33, 0, 499}, y{-27, 33, 499, 0};
    morvik::chart::MarkerScratch scratch;
    morvik::chart::MarkerPlan plan;
    int k = 0;
    for (auto _ : state) {
        const int frame = k++ % morvik::kProjectionTiming.frames + 1;
        if constexpr (AsWritten) {
            morvik::chart::MarkerPlanner planner(canvas, x, y, n, true, 2, 1.0, scratch, plan);
            morvik::ProjectionFrame(paths.Paths(), vectors, frame, xs, ys, &planner);
            planner.Finish();
        } else {
            morvik::ProjectionFrame(paths.Paths(), vectors, frame, xs, ys);
            PlanMarkers(canvas, x, y, xs, ys, 2, scratch, plan);
        }
        benchmark::DoNotOptimize(plan.centres.data());
    }
}
void BM_ProjectionFramePlannedAsWritten(benchmark::State& state) {
    ProjectionFrameAndPlan<true>(state);
}
void BM_ProjectionFramePlannedAsWrittenBaseline(benchmark::State& state) {
    ProjectionFrameAndPlan<false>(state);
}
BENCHMARK(BM_ProjectionFramePlannedAsWritten)->Apply(OneAndTenMillionPoints);
BENCHMARK(BM_ProjectionFramePlannedAsWrittenBaseline)->Apply(OneAndTenMillionPoints);

// Points of a data set to sort: a normal cloud around a few units.
std::pair<std::vector<double>, std::vector<double>> SortInput(std::size_t n) {
    std::mt19937 rng(5);
    std::normal_distribution<double> d(3, 10);
    std::vector<double> xs(n), ys(n);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = d(rng);
        ys[i] = d(rng);
    }
    return {std::move(xs), std::move(ys)};
}

// Baseline of BM_StableSortByX: std::stable_sort of the point order by X, then the columns
// gathered in that order.
void BM_StableSortByXBaseline(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto [xs, ys] = SortInput(n);
    std::vector<double> x(n), y(n);
    std::vector<std::size_t> order(n);
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return xs[a] < xs[b]; });
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = xs[order[i]];
            y[i] = ys[order[i]];
        }
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_StableSortByXBaseline)
    ->Arg(1'000'000)
    ->ArgName("points")
    ->Unit(benchmark::kMillisecond);

// The sort alone, as placing the points after out-of-order adds runs it: fresh copies of the
// points each time.
void BM_StableSortByX(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto [xs, ys] = SortInput(n);
    std::vector<double> x(n), y(n);
    for (auto _ : state) {
        state.PauseTiming();
        x = xs;
        y = ys;
        state.ResumeTiming();
        morvik::chart::StableSortByX(x, y);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_StableSortByX)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->ArgName("points")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
