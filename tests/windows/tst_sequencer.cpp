// The step sequencer as the user meets it: the state after start, what every step shows,
// the button states, going back, re-opening, and the fatal processing errors.
#include <QDir>
#include <QFile>
#include <QTest>

#include "chart/view/chart_widget.h"
#include "support/window_test_support.h"
#include "windows/report_memo.h"

using morvik::AnalysisStep;
using namespace morvik::testing;

namespace {

// Collects the texts of the four help labels in order, so a single comparison checks every line
// and a mismatch shows all four.
QStringList HelpTexts(const ShownForm& f) {
    return {f.label("lblHelpLine1")->text(), f.label("lblHelpLine2")->text(),
            f.label("lblHelpLine3")->text(), f.label("lblHelpLine4")->text()};
}

// Only the first and last help lines are checked; they stand for the whole block, which steps 3
// and 4 hide in favour of a picture.
bool HelpLinesVisible(const ShownForm& f) {
    return f.label("lblHelpLine1")->isVisible() && f.label("lblHelpLine4")->isVisible();
}

}  // namespace

class SequencerTest : public QObject {
    Q_OBJECT
  private slots:
    // The state before any file is opened: step 1 with its help text, no pictures, both navigation
    // buttons disabled, an empty report in a visible memo, and a hidden process label.
    void startState() {
        ShownForm f;
        QCOMPARE(f.label("lblStepNumber")->text(), QStringLiteral("1"));
        QCOMPARE(f.label("lblStepName")->text(), QStringLiteral("Read data set"));
        QCOMPARE(HelpTexts(f),
                 QStringList({"- Open file with data vectors", "- Each data vector per line",
                              "- Dimensions separated by space/tab",
                              "- Graph: zoom with LMB, shift with RMB"}));
        QVERIFY(HelpLinesVisible(f));
        QVERIFY(!f.label("imgHelpStep3")->isVisible());
        QVERIFY(!f.label("imgHelpStep4")->isVisible());
        QVERIFY(!f.button("btnBack")->isEnabled());
        QVERIFY(!f.button("btnNext")->isEnabled());
        QCOMPARE(f.label("lblSourceFile")->text(), QStringLiteral("no file"));
        QVERIFY(f.form().ReportLines().isEmpty());
        QVERIFY(f.control<QWidget>("memoCalcBox")->isVisible());
        QVERIFY(!f.label("lblProcessInfo")->isVisible());
        // Neither Back nor Next is enabled at this point, so focus is expected on btnData.
        QCOMPARE(f.form().focusWidget(), f.button("btnData"));
    }

    // Walks 1 -> 6 and back to 1 on a data set with a principal component, checking what
    // every step shows before and after its computation.
    void everyStepForwardAndBack() {
        ShownForm f;
        DataFiles files;
        // The recorder's onPause callback, set further down, is the only point at which the test
        // can look at the window while a step is still computing.
        AnimationRecorder recorder(f.form());
        // One row per step, by zero-based index. help1 and help4 are null where a picture replaces
        // the help lines, and series holds the expected Active() flags of Series1..4 after the
        // step has run.
        struct Expected {
            const char* name;
            bool helpLines;
            bool picture3;
            bool picture4;
            const char* help1;
            const char* help4;
            bool backEnabled;
            bool nextEnabled;
            const char* processCaption;
            bool series[4];
        };
        const Expected steps[] = {
            {"Read data set",
             true,
             false,
             false,
             "- Open file with data vectors",
             "- Graph: zoom with LMB, shift with RMB",
             false,
             true,
             "Reading data...",
             {true, false, false, false}},
            {"Subtract the mean",
             true,
             false,
             false,
             "- Calculate mean for each dimension",
             "",
             true,
             true,
             "Calculating...",
             {true, false, false, false}},
            {"Covariance matrix",
             false,
             true,
             false,
             nullptr,
             nullptr,
             true,
             true,
             "Calculating...",
             {true, false, false, false}},
            {"Eigenvectors/eigenvalues",
             false,
             false,
             true,
             nullptr,
             nullptr,
             true,
             true,
             "Calculating...",
             {true, false, false, false}},
            {"Principal component",
             true,
             false,
             false,
             "Principal component is the eigenvector with",
             "Dimensionality reduction: see next step.",
             true,
             true,
             "Calculating...",
             {false, true, true, false}},
            {"Deriving new data set",
             true,
             false,
             false,
             "- Multiply PC vector by data vectors",
             "- For details see About reference",
             true,
             false,
             "Calculating...",
             {false, true, true, false}},
        };
        // The table must have exactly one row per step, so adding or removing a step fails here
        // before any click is made.
        QCOMPARE(int(std::size(steps)), morvik::kStepCount);
        // The index is zero-based and the number label is one-based: check(4) expects "5" and
        // "Principal component".
        auto check = [&](int step) {
            const Expected& e = steps[step];
            QCOMPARE(f.label("lblStepNumber")->text(), QString::number(step + 1));
            QCOMPARE(f.label("lblStepName")->text(), QString::fromLatin1(e.name));
            QCOMPARE(HelpLinesVisible(f), e.helpLines);
            QCOMPARE(f.label("imgHelpStep3")->isVisible(), e.picture3);
            QCOMPARE(f.label("imgHelpStep4")->isVisible(), e.picture4);
            // Steps whose help lines are hidden have no texts to compare, so null skips both
            // comparisons.
            if (e.help1 != nullptr) {
                QCOMPARE(f.label("lblHelpLine1")->text(), QString::fromLatin1(e.help1));
                QCOMPARE(f.label("lblHelpLine4")->text(), QString::fromLatin1(e.help4));
            }
            QCOMPARE(f.button("btnBack")->isEnabled(), e.backEnabled);
            QCOMPARE(f.button("btnNext")->isEnabled(), e.nextEnabled);
            // The caption is compared even though the label is hidden: the step sets it in advance
            // and hides the label again once computing ends.
            QCOMPARE(f.label("lblProcessInfo")->text(), QString::fromLatin1(e.processCaption));
            QVERIFY(!f.label("lblProcessInfo")->isVisible());
            QVERIFY(f.control<QWidget>("memoCalcBox")->isVisible());
            auto& model = f.form().Chart()->Model();
            const bool active[] = {model.Series1.Active(), model.Series2.Active(),
                                   model.Series3.Active(), model.Series4.Active()};
            // Steps 1 to 4 show only Series1. From the principal-component step on, Series1 is off
            // and Series2 and Series3 are on, also when the walk comes back to those steps.
            for (int s = 0; s < 4; ++s) QCOMPARE(active[s], e.series[s]);
        };
        // While a step computes, the process label stands in place of the report.
        bool busyDisplay = false;
        // Each pause overwrites the flag, so the value checked after the forward walk is the one
        // seen at the last pause.
        recorder.onPause = [&](int) {
            busyDisplay = f.label("lblProcessInfo")->isVisible() &&
                          !f.control<QWidget>("memoCalcBox")->isVisible();
        };

        // Three two-dimensional vectors. OpenFile runs step 1 itself, so check(0) already expects
        // Next to be enabled.
        f.form().OpenFile(files.write("three.txt", "1 2\n3 4\n5 0\n"));
        QCOMPARE(f.label("lblSourceFile")->text(), QStringLiteral("three.txt"));
        check(0);
        // Starts at index 1 because step 1 ran on opening. After the last click the sequencer sits
        // on kLastStep with Next disabled.
        for (int step = 1; step < morvik::kStepCount; ++step) {
            f.button("btnNext")->click();
            check(step);
        }
        QVERIFY(busyDisplay);
        QCOMPARE(f.form().CurrentStep(), morvik::kLastStep);
        // With six steps this visits indices 4, 3, 2, 1 and 0 and expects the same display as on
        // the way forward, so going back keeps earlier results.
        for (int step = morvik::kStepCount - 2; step >= 0; --step) {
            f.button("btnBack")->click();
            check(step);
        }
        // Step 1 reached with "<  Back" lists from memory and keeps "Next  >" enabled.
        QVERIFY(f.button("btnNext")->isEnabled());
        QVERIFY(!f.button("btnBack")->isEnabled());
    }

    // The step-1 report is captured, then the file is deleted once the sequencer has moved on.
    // Going back must rebuild the report and the points from memory, because a fresh read would
    // fail.
    void backToStepOneListsFromMemoryAfterTheFileIsGone() {
        ShownForm f;
        DataFiles files;
        // CRLF line endings must give the same two vectors as LF.
        const QString path = files.write("gone.txt", "1 2\r\n3 4\r\n");
        f.form().OpenFile(path);
        const QStringList firstReport = f.form().ReportLines();
        f.button("btnNext")->click();
        QVERIFY(QFile::remove(path));
        f.button("btnBack")->click();
        QCOMPARE(f.form().ReportLines(), firstReport);
        // Two points, one for "1 2" and one for "3 4".
        QCOMPARE(f.form().Chart()->Model().Series1.Count(), std::size_t{2});
        QVERIFY(f.form().LastStepSucceeded());
        QVERIFY(f.button("btnNext")->isEnabled());
    }

    // Opening a file mid-walk resets the sequencer to step 1. An empty file leaves nothing loaded,
    // so both buttons end up disabled, as at start.
    void reopeningReturnsToStepOneAndForgetsTheOldData() {
        ShownForm f;
        DataFiles files;
        AnimationRecorder recorder(f.form());
        f.form().OpenFile(files.write("a.txt", "1 2\n3 4\n5 0\n"));
        WalkTo(f, AnalysisStep::PrincipalComponent);
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::PrincipalComponent);

        f.form().OpenFile(files.write("empty.txt", ""));
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::ReadDataSet);
        QCOMPARE(f.form().DataSet().Count, 0u);
        QVERIFY(!f.form().DataSet().Loaded);
        QVERIFY(!f.button("btnNext")->isEnabled());
        QVERIFY(!f.button("btnBack")->isEnabled());
        // The report keeps its five-line shape for an empty file: the file line followed by four
        // empty lines.
        QCOMPARE(f.form().ReportLines(), QStringList({"File: empty.txt", "", "", "", ""}));
        auto& model = f.form().Chart()->Model();
        // The sum is zero only if every series is cleared, including Series2 to Series4 filled by
        // the principal-component step.
        QCOMPARE(model.Series1.Count() + model.Series2.Count() + model.Series3.Count() +
                     model.Series4.Count(),
                 std::size_t{0});

        // A valid file after an empty one must enable Next again. Its single vector is listed as
        // "7; 8", the values joined by "; ".
        f.form().OpenFile(files.write("b.txt", "7 8\n"));
        QVERIFY(f.button("btnNext")->isEnabled());
        QCOMPARE(f.form().ReportLines().last(), QStringLiteral("7; 8"));
    }

    void hidingAndShowingAgainKeepsTheStep() {
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write("a.txt", "1 2\n3 4\n"));
        f.button("btnNext")->click();
        f.form().hide();
        f.form().show();
        // The checks run only after the window is exposed again, so they see the state after the
        // re-show.
        QVERIFY(QTest::qWaitForWindowExposed(&f.form()));
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::SubtractMean);
        QCOMPARE(f.label("lblSourceFile")->text(), QStringLiteral("a.txt"));
    }

    void fatalReadingErrors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing file") << QByteArray() << true << QString();
        QTest::newRow("header words") << QByteArray("x y\n1 2\n") << false
                                      << QStringLiteral("File read error. Error reading line: 1");
        QTest::newRow("several invalid numbers, one dialog")
            << QByteArray("1 2\n3 4\n5,5 6\nbad bad\n") << false
            << QStringLiteral("File read error. Error reading line: 3");
    }

    void fatalReadingErrors() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        QFETCH(QString, cause);
        ShownForm f;
        DataFiles files;
        // The missing case uses a path in the test folder that is never written. Its cause is
        // built afterwards because it contains that path with native separators.
        const QString path = missing ? files.path("missing.txt") : files.write("bad.txt", bytes);
        if (missing) {
            cause = QStringLiteral("File read error. Can not open file: ") +
                    QDir::toNativeSeparators(path);
        }
        // The answerer records every box; it must exist before OpenFile, which shows the warning
        // during the call.
        MessageBoxAnswerer answerer;
        f.form().OpenFile(path);
        QCOMPARE(answerer.seen().size(), std::size_t{1});
        QCOMPARE(answerer.seen()[0].title, QStringLiteral("Warning"));
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::Warning);
        // The warning text is the fixed header, the cause, a blank line and the closing notice.
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Processing error:\n") + cause +
                                              QStringLiteral("\n\nApplication will be closed."));
        // After a fatal read the form asks to end, reports failure, and holds no vectors and no
        // chart points.
        QVERIFY(f.form().EndRequested());
        QVERIFY(!f.form().LastStepSucceeded());
        QCOMPARE(f.form().DataSet().Vectors.Size(), std::size_t{0});
        QCOMPARE(f.form().Chart()->Model().Series1.Count(), std::size_t{0});
        QVERIFY(!f.label("lblProcessInfo")->isVisible());
    }
};

QTEST_MAIN(SequencerTest)
#include "tst_sequencer.moc"
