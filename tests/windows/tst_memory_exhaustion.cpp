// Exhausted memory in the window: reading a file whose vectors do not fit, step 1 when the vectors
// fit but their chart points do not, step 2 when the zero-mean copy does not fit, and step 5 when
// its chart points do not. Each case runs in a child process (this executable started again)
// whose address space may grow only a little beyond what the shown window already uses; the
// child reports the message boxes it saw, and the parent checks that the program said so in
// words and did not crash.
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "chart/view/chart_widget.h"
#include "common/under_address_sanitizer.h"
#include "support/window_test_support.h"

using morvik::AnalysisStep;
using namespace morvik::testing;

namespace {

// Set in the child: the case to run, and the data file.
constexpr char kCaseVariable[] = "MORVIK_MEMORY_CASE";
constexpr char kFileVariable[] = "MORVIK_MEMORY_FILE";

// 4M vectors: 16 MB of lines, 64 MB as vectors and as many again as chart points. Two
// alternating vectors, so that the data set has a principal component.
constexpr int kVectors = 4 << 20;
// What the window may allocate beyond its size once the limit is set: plenty for painting and
// a message box, too little for the 64 MB of vectors.
constexpr long kHeadroomBytes = 32L << 20;
// Between what reading the vectors needs and what plotting them needs as well. Measured beyond
// the shown window: reading takes about 130 MB (the vectors, the buffers and the second reading
// thread), reading and plotting about 300 MB (64 MB of chart points and the buffers of the sort
// that places them); the headroom lies in the middle, so that either may vary by 80 MB.
constexpr long kPlottingHeadroomBytes = 216L << 20;

const QString kProcessingErrorText = QStringLiteral(
    "Processing error:\nNot enough memory to store the data.\n\nApplication will be closed.");
const QString kStepMemoryText = QStringLiteral("There is not enough memory to complete this step.");

// The address space the process has now (VmSize), in bytes; 0 when unknown.
long AddressSpaceBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:")) {
            return line.mid(7).trimmed().split(' ').first().toLong() * 1024;
        }
    }
    return 0;
}

bool LimitAddressSpaceTo(long bytes) {
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return bytes > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}

// What the event loop does between two clicks of a user: the pending paints.
void Settle() {
    QApplication::processEvents();
}

// The child: a shown window, the address space limited to what it uses plus the headroom,
// then the case. Prints one "box" line per message box (newlines escaped) and the state the
// window was left in.
int RunChild(int argc, char** argv) {
    QApplication app(argc, argv);
    const QByteArray which = qgetenv(kCaseVariable);
    const QString path = QString::fromLocal8Bit(qgetenv(kFileVariable));
    ShownForm f;
    AnimationRecorder recorder(f.form());
    MessageBoxAnswerer answerer;

    if (which == "reading") {
        if (!LimitAddressSpaceTo(AddressSpaceBytes() + kHeadroomBytes)) return 2;
        f.form().OpenFile(path);
        Settle();
    } else if (which == "plotting") {
        if (!LimitAddressSpaceTo(AddressSpaceBytes() + kPlottingHeadroomBytes)) return 2;
        f.form().OpenFile(path);
        Settle();
    } else if (which == "step2" || which == "step5") {
        // The steps before run in full first; only then the limit, so that the step cannot
        // have its copy of the vectors (step 2) or its projection points (step 5).
        f.form().OpenFile(path);
        Settle();
        const AnalysisStep before =
            which == "step2" ? AnalysisStep::ReadDataSet : AnalysisStep::Eigenvectors;
        while (morvik::StepIndex(f.form().CurrentStep()) < morvik::StepIndex(before)) {
            f.button("btnNext")->click();
            Settle();
        }
        if (!f.form().LastStepSucceeded() || !answerer.seen().empty()) return 3;
        if (!LimitAddressSpaceTo(AddressSpaceBytes() + kHeadroomBytes)) return 2;
        f.button("btnNext")->click();
        Settle();
    } else {
        return 4;
    }

    for (const MessageBoxAnswerer::Seen& box : answerer.seen()) {
        QString text = box.text;
        text.replace('\n', QStringLiteral("\\n"));
        std::printf("box %d %s\n", int(box.icon), qPrintable(text));
    }
    std::printf("end requested %d\n", f.form().EndRequested() ? 1 : 0);
    std::printf("next enabled %d\n", f.button("btnNext")->isEnabled() ? 1 : 0);
    std::printf("busy shown %d\n", f.label("lblProcessInfo")->isVisible() ? 1 : 0);
    std::printf("step %d\n", morvik::StepNumber(f.form().CurrentStep()));
    const morvik::chart::ChartModel& model = f.form().Chart()->Model();
    int shownSeries = 0;
    for (const morvik::chart::ChartSeries* s :
         {&model.Series1, &model.Series2, &model.Series3, &model.Series4}) {
        if (s->Active() && s->Count() > 0) ++shownSeries;
    }
    std::printf("report lines %d shown series %d\n", int(f.form().ReportLines().size()),
                shownSeries);
    if (!f.form().EndRequested() && f.button("btnBack")->isEnabled()) {
        // Still usable: the step before runs again (it needs no more memory than it had).
        const std::size_t boxes = answerer.seen().size();
        f.button("btnBack")->click();
        Settle();
        std::printf("after back: step %d ok %d next enabled %d boxes %d\n",
                    morvik::StepNumber(f.form().CurrentStep()),
                    f.form().LastStepSucceeded() ? 1 : 0, f.button("btnNext")->isEnabled() ? 1 : 0,
                    int(answerer.seen().size() - boxes));
    }
    std::fflush(stdout);
    return 0;
}

// What a case must end with.
enum Expected {
    DataStorage,  // the processing error about storing the data
    StepMemory,   // the sequencer's box about a step without memory
};

QString Escaped(QString text) {
    return text.replace('\n', QStringLiteral("\\n"));
}

}  // namespace

class MemoryExhaustionTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
#ifdef MORVIK_UNDER_ADDRESS_SANITIZER
        QSKIP("AddressSanitizer reserves the address space these tests limit");
#endif
        QVERIFY(dataDir_.isValid());
        QFile file(dataDir_.filePath(QStringLiteral("big.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray lines = QByteArray("1 2\n2 1\n").repeated(kVectors / 2);
        QCOMPARE(file.write(lines), lines.size());
    }

    // Data that cannot be stored ends the program through its own dialog; should the limit
    // be met first outside the data's storage on some machine, the sequencer's box is an
    // orderly failure too. Memory that runs out elsewhere in a step (chart points and their
    // sorting) gets the sequencer's box and leaves a usable window.
    void reportsExhaustedMemory_data() {
        QTest::addColumn<QByteArray>("which");
        QTest::addColumn<AnalysisStep>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("reading the file")
            << QByteArray("reading") << AnalysisStep::ReadDataSet << int(DataStorage);
        QTest::newRow("step 2's zero-mean vectors")
            << QByteArray("step2") << AnalysisStep::SubtractMean << int(DataStorage);
        QTest::newRow("step 1's chart points")
            << QByteArray("plotting") << AnalysisStep::ReadDataSet << int(StepMemory);
        QTest::newRow("step 5's projection points")
            << QByteArray("step5") << AnalysisStep::PrincipalComponent << int(StepMemory);
    }

    void reportsExhaustedMemory() {
        QFETCH(QByteArray, which);
        QFETCH(AnalysisStep, step);
        QFETCH(int, expected);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kCaseVariable), QString::fromLatin1(which));
        env.insert(QString::fromLatin1(kFileVariable),
                   dataDir_.filePath(QStringLiteral("big.txt")));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(240000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("the child crashed:\n") + err));
        QVERIFY2(child.exitCode() == 0,
                 qPrintable(QStringLiteral("child exit code %1\n").arg(child.exitCode()) + err));

        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        const QStringList boxes = lines.filter(QRegularExpression(QStringLiteral("^box ")));
        QVERIFY(lines.contains(QStringLiteral("step %1").arg(morvik::StepNumber(step))));
        QVERIFY(lines.contains(QStringLiteral("busy shown 0")));
        QVERIFY2(boxes.size() == 1, qPrintable(out));
        const QString stepBox = QStringLiteral("box %1 ").arg(int(QMessageBox::Critical));
        if (expected == StepMemory || boxes[0].startsWith(stepBox)) {
            QVERIFY2(boxes[0].startsWith(stepBox) && boxes[0].endsWith(kStepMemoryText),
                     qPrintable(boxes[0]));
            QVERIFY(lines.contains(QStringLiteral("end requested 0")));
            QVERIFY(lines.contains(QStringLiteral("next enabled 0")));
            // Nothing half done stays on screen: no report lines, no points.
            QVERIFY2(lines.contains(QStringLiteral("report lines 0 shown series 0")),
                     qPrintable(out));
            if (step != morvik::kFirstStep) {
                QCOMPARE(lines.last(), QStringLiteral("after back: step %1 ok 1 next enabled 1 "
                                                      "boxes 0")
                                           .arg(morvik::StepNumber(morvik::PreviousStep(step))));
            }
            if (expected == DataStorage)
                qWarning("memory ran out outside the data's storage: %s", qPrintable(boxes[0]));
            return;
        }
        QCOMPARE(boxes[0], QStringLiteral("box %1 %2")
                               .arg(int(QMessageBox::Warning))
                               .arg(Escaped(kProcessingErrorText)));
        QVERIFY(lines.contains(QStringLiteral("end requested 1")));
    }

  private:
    QTemporaryDir dataDir_;
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kCaseVariable)) return RunChild(argc, argv);
    QCoreApplication app(argc, argv);
    MemoryExhaustionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memory_exhaustion.moc"
