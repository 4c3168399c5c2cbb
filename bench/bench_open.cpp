// Opening a file as the student does, beside numpy.loadtxt on the same file in the same run:
// from the confirmed open dialog (TForm1::OpenFile) to the report written and the chart drawn.
// Each opening uses a fresh main window, so nothing of an earlier opening is reused; the file
// stays in the page cache, as it is for numpy, which reads it first.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_open [--openings=N] [counts...]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_window.h"
#include "chart/view/chart_widget.h"
#include "windows/form1.h"

namespace {

// Milliseconds of one opening in a fresh, shown main window.
double OpenOnceMs(const QString& path) {
    TForm1 form;
    form.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    form.OpenFile(path);
    form.Chart()->repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!form.LastStepSucceeded()) {
        std::printf("opening %s failed\n", qPrintable(path));
        std::exit(1);
    }
    return ms;
}

}  // namespace

int main(int argc, char* argv[]) {
    morvik::bench::PrepareLikeTheProgram();
    QApplication app(argc, argv);
    int openings = 7;
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--openings=", 11) == 0)
            openings = std::max(1, std::atoi(argv[i] + 11));
        else
            counts.push_back(std::atol(argv[i]));
    }
    if (counts.empty()) counts = {1'000'000, 10'000'000};

    QTemporaryDir dir;
    std::printf("%-10s %14s %14s %14s %14s %10s\n", "vectors", "numpy best ms", "open best ms",
                "open median ms", "open worst ms", "ratio");
    for (long count : counts) {
        const std::string path =
            dir.filePath(QStringLiteral("open-%1.txt").arg(count)).toStdString();
        morvik::bench::WriteWalkFile(path, count);
        double numpyMs = -1;
        for (int run = 0; run < 3; ++run) {
            const double s = morvik::bench::NumpyLoadtxtSeconds(path, count);
            if (s > 0 && (numpyMs < 0 || s * 1e3 < numpyMs)) numpyMs = s * 1e3;
        }
        std::vector<double> ms;
        for (int run = 0; run < openings; ++run)
            ms.push_back(OpenOnceMs(QString::fromStdString(path)));
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        std::printf("%-10ld %14.1f %14.1f %14.1f %14.1f", count, numpyMs, ms.front(), median,
                    ms.back());
        if (numpyMs > 0)
            std::printf(" %9.1fx\n", numpyMs / median);
        else
            std::printf(" %10s\n", "no numpy");
        std::fflush(stdout);
    }
    return 0;
}
