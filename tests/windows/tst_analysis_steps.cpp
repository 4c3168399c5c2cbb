// Steps 2 to 4 in the window: walking forward and back, re-running a step, a failed
// eigen-analysis, and values too large to compute with.
#include <QTest>
#include <map>

#include "chart/view/chart_widget.h"
#include "support/window_test_support.h"

using morvik::AnalysisStep;
using namespace morvik::testing;

// Each slot builds its own shown window and temporary data files, so no state carries over from
// one test to the next.
class AnalysisStepsTest : public QObject {
    Q_OBJECT
  private slots:
    // Records the report of every step reached with Next, keyed by step, then checks that Back and
    // Next show exactly those reports again and the same principal component.
    void walkForwardBackAndAgain() {
        ShownForm f;
        DataFiles files;
        // Three points whose means are X = (1+3+5)/3 = 3 and Y = (2+4+0)/3 = 2, which the step 2
        // report must show.
        f.form().OpenFile(files.write("three.txt", "1 2\n3 4\n5 0\n"));
        std::map<AnalysisStep, QStringList> reports;
        reports[f.form().CurrentStep()] = f.form().ReportLines();
        // Stops at the eigenvector step, or earlier if Next turns disabled, so a failing step
        // cannot keep the loop going.
        while (f.form().CurrentStep() != AnalysisStep::Eigenvectors &&
               f.button("btnNext")->isEnabled()) {
            f.button("btnNext")->click();
            reports[f.form().CurrentStep()] = f.form().ReportLines();
        }
        QCOMPARE(reports[AnalysisStep::SubtractMean].mid(0, 3),
                 QStringList({"Dimension mean:", "X dimension: 3.000", "Y dimension: 2.000"}));
        // The zero-mean points (-2,0), (0,2), (2,-2) give sums of products 8, -4 and 8, divided by
        // the count 3: 2.667 and -1.333.
        QCOMPARE(reports[AnalysisStep::CovarianceMatrix].mid(2),
                 QStringList({"2.667    -1.333", "-1.333    2.667"}));
        // The eigenvalues of that matrix are 8/3 + 4/3 = 4 and 8/3 - 4/3 = 1.333, so the first one
        // listed is the larger.
        QCOMPARE(reports[AnalysisStep::Eigenvectors][2], QStringLiteral("Eigenvalue 1 = 4.000"));
        QVERIFY(f.button("btnNext")->isEnabled());
        // Kept so that re-running step 4 after Back can be checked against the same component.
        const morvik::Eigenvector pc = f.form().PrincipalComponent();

        f.button("btnBack")->click();
        QCOMPARE(f.form().ReportLines(), reports[AnalysisStep::CovarianceMatrix]);
        QVERIFY(f.button("btnNext")->isEnabled());
        QVERIFY(f.button("btnBack")->isEnabled());
        f.button("btnNext")->click();
        QCOMPARE(f.form().ReportLines(), reports[AnalysisStep::Eigenvectors]);
        QCOMPARE(f.form().PrincipalComponent().x, pc.x);
        QCOMPARE(f.form().PrincipalComponent().y, pc.y);
        // Two steps back from the eigenvectors lands on step 2, the mean subtraction.
        f.button("btnBack")->click();
        f.button("btnBack")->click();
        QCOMPARE(f.form().ReportLines(), reports[AnalysisStep::SubtractMean]);
        // Step 2 re-plots the zero-mean points; step 3 leaves them as they are.
        QCOMPARE(f.form().Chart()->Model().Series1.XValues()[0], -2.0);
    }

    // The four points have mean (0, 0) and covariance 0.5 times the identity, with equal
    // eigenvalues; the step reports this case as a failure.
    void failedEigenvectorKeepsNextDisabledUntilBack() {
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write("cross.txt", "1 0\n-1 0\n0 1\n0 -1\n"));
        WalkTo(f, AnalysisStep::Eigenvectors);
        // The first five lines come before the problem text.
        QCOMPARE(f.form().ReportLines().mid(5),
                 QStringList({"Calculation problems occured:",
                              "It is not possible to calculate the eigenvector."}));
        QVERIFY(!f.form().LastStepSucceeded());
        QVERIFY(!f.button("btnNext")->isEnabled());
        QVERIFY(f.button("btnBack")->isEnabled());
        f.button("btnBack")->click();
        QVERIFY(f.button("btnNext")->isEnabled());
    }

    // Zero-mean values near 1e200 overflow the covariance: an error box in words a student
    // understands, no "inf" in the report, no busy display left, and a usable window.
    void valuesTooLargeToComputeWith() {
        ShownForm f;
        DataFiles files;
        // Means are 1e200 and about 0.667e200; zero-mean X values of 2e200 square to 4e400, beyond
        // the largest double.
        f.form().OpenFile(files.write("huge.txt", "1e200 -1e200\n-1e200 1e200\n3e200 2e200\n"));
        // Subtracting the means still gives finite values, so step 2 succeeds.
        f.button("btnNext")->click();
        QVERIFY(f.form().LastStepSucceeded());
        MessageBoxAnswerer answerer;
        // The covariance step is where the overflow shows up; exactly one critical box is
        // expected.
        f.button("btnNext")->click();
        QCOMPARE(answerer.seen().size(), std::size_t{1});
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);
        QVERIFY(answerer.seen()[0].text.contains(QStringLiteral("too large to compute with")));
        QVERIFY(
            !f.form().ReportLines().join(' ').contains(QStringLiteral("inf"), Qt::CaseInsensitive));
        QVERIFY(
            !f.form().ReportLines().join(' ').contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        QVERIFY(!f.label("lblProcessInfo")->isVisible());
        QVERIFY(f.control<QWidget>("memoCalcBox")->isVisible());
        QVERIFY(!f.button("btnNext")->isEnabled());
        // The error does not close the window.
        QVERIFY(!f.form().EndRequested());
        // Still usable: back to step 2 works as before.
        f.button("btnBack")->click();
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::SubtractMean);
        QVERIFY(f.form().LastStepSucceeded());
        QVERIFY(f.button("btnNext")->isEnabled());
    }
};

QTEST_MAIN(AnalysisStepsTest)
#include "tst_analysis_steps.moc"
