// The whole walk at scale: opens generated files of 100k, 1M and 10M vectors in the real main
// window (offscreen, pauses skipped) and walks steps 1 -> 6, printing per step the wall time
// of the computation (animation frames included), the cost of one animation frame
// (computation and full redraw: the time between two pauses; the mean includes the work done
// once before the first frame, such as step 5's paths, the median leaves it out), the chart's
// redraw time after the step (in step 5 the frame with the projection lines) and the peak
// resident memory.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_walk [counts...]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "analysis/animation_timing.h"
#include "analysis/platform.h"
#include "bench/bench_files.h"
#include "bench/bench_window.h"
#include "chart/view/chart_widget.h"
#include "windows/form1.h"
#include "windows/pause.h"

namespace {

double PeakResidentMiB() {
    return static_cast<double>(morvik::platform::PeakResidentBytes()) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char* argv[]) {
    morvik::bench::PrepareLikeTheProgram();
    QApplication app(argc, argv);
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = {100'000, 1'000'000, 10'000'000};

    std::vector<double> frameMs;
    QElapsedTimer clock;
    clock.start();
    qint64 lastPause = 0;
    double projectionFrameMs = 0;
    TForm1* current = nullptr;
    morvik::SetPauseFunction([&](int ms) {
        const qint64 now = clock.nsecsElapsed();
        if (ms == morvik::kProjectionLinesShownMs) {
            // The frame that shows the projection lines, drawn once more and timed.
            QElapsedTimer redraw;
            redraw.start();
            current->Chart()->repaint();
            projectionFrameMs = redraw.nsecsElapsed() / 1e6;
        } else {
            frameMs.push_back((now - lastPause) / 1e6);
        }
        lastPause = clock.nsecsElapsed();
    });
    // A window's file dialogs read their folder in the background as the window is made, and
    // name each file's type from Qt's MIME database, which Qt loads on its first use: on
    // Windows by parsing its built-in compressed copy, a second or more under wine, on a
    // thread beside the opening. That belongs to the program's start, not to opening a file,
    // so it is done before anything is timed.
    QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain"));
    QTemporaryDir dir;
    std::printf("%-10s %-4s %12s %8s %14s %14s %14s %14s\n", "vectors", "step", "step ms", "frames",
                "ms per frame", "median frame", "redraw ms", "peak RSS MiB");
    std::fflush(stdout);
    for (long count : counts) {
        const QString path = dir.filePath(QStringLiteral("walk-%1.txt").arg(count));
        morvik::bench::WriteWalkFile(path.toStdString(), count);
        TForm1 form;
        current = &form;
        form.show();
        QApplication::processEvents();
        auto* next = form.findChild<QPushButton*>(QStringLiteral("btnNext"));
        for (int step = 1; step <= morvik::kStepCount; ++step) {
            frameMs.clear();
            projectionFrameMs = 0;
            lastPause = clock.nsecsElapsed();
            QElapsedTimer timer;
            timer.start();
            if (step == 1) {
                form.OpenFile(path);
            } else {
                next->click();
            }
            const double stepMs = timer.nsecsElapsed() / 1e6;
            timer.restart();
            form.Chart()->repaint();
            const double redrawMs = form.CurrentStep() == morvik::AnalysisStep::PrincipalComponent
                                        ? projectionFrameMs
                                        : timer.nsecsElapsed() / 1e6;
            const auto frames = static_cast<int>(frameMs.size());
            const double perFrame =
                frames > 0 ? std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / frames : 0.0;
            double medianFrame = 0;
            if (frames > 0) {
                std::sort(frameMs.begin(), frameMs.end());
                medianFrame = frameMs[frameMs.size() / 2];
            }
            std::printf("%-10ld %-4d %12.1f %8d %14.1f %14.1f %14.1f %14.0f\n", count, step, stepMs,
                        frames, perFrame, medianFrame, redrawMs, PeakResidentMiB());
            std::fflush(stdout);
            if (!form.LastStepSucceeded()) {
                std::printf("step %d failed\n", step);
                return 1;
            }
        }
        QFile::remove(path);
    }
    return 0;
}
