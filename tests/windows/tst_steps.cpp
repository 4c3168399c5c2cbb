// The step table, row by row: the order of the steps with their names and process captions,
// what each shows in the help box and the chart, and which results decide "Next  >". The
// window tests check what the user sees; this one says which row is meant to say it.
#include <QTest>
#include <iterator>

#include "support/window_test_support.h"
#include "windows/steps.h"

using morvik::AnalysisStep;
using morvik::HelpPicture;

namespace {

struct Expected {
    AnalysisStep step;
    const char* name;
    const char* processCaption;
    HelpPicture picture;
    const char* series;  // the active ones among Series1..4, by number
    bool clearsEarlierResults;
    bool resultDecidesNext;
};

constexpr Expected kSteps[] = {
    {AnalysisStep::ReadDataSet, "Read data set", "Reading data...", HelpPicture::None, "1", false,
     true},
    {AnalysisStep::SubtractMean, "Subtract the mean", "Calculating...", HelpPicture::None, "1",
     false, false},
    {AnalysisStep::CovarianceMatrix, "Covariance matrix", "Calculating...",
     HelpPicture::CovarianceFormulas, "1", false, false},
    {AnalysisStep::Eigenvectors, "Eigenvectors/eigenvalues", "Calculating...",
     HelpPicture::EigenvectorFormulas, "1", false, true},
    {AnalysisStep::PrincipalComponent, "Principal component", "Calculating...", HelpPicture::None,
     "1234", true, false},
    {AnalysisStep::NewDataSet, "Deriving new data set", "Calculating...", HelpPicture::None, "23",
     false, false},
};

QString ActiveSeries(const morvik::ShownSeries& series) {
    QString numbers;
    if (series.Series1) numbers += '1';
    if (series.Series2) numbers += '2';
    if (series.Series3) numbers += '3';
    if (series.Series4) numbers += '4';
    return numbers;
}

}  // namespace

class StepsTest : public QObject {
    Q_OBJECT
  private slots:
    void rows_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kSteps)); ++i) QTest::newRow(kSteps[i].name) << i;
    }

    void rows() {
        QFETCH(int, index);
        const Expected& e = kSteps[index];
        QCOMPARE(morvik::kStepCount, int(std::size(kSteps)));
        QCOMPARE(morvik::StepIndex(e.step), index);
        const morvik::StepRow& row = morvik::StepTable()[index];
        QCOMPARE(row.Id, e.step);
        QCOMPARE(QString::fromLatin1(row.Name), QString::fromLatin1(e.name));
        QCOMPARE(QString::fromLatin1(row.ProcessCaption), QString::fromLatin1(e.processCaption));
        QCOMPARE(row.Picture, e.picture);
        // A step without a picture has four help lines to show; one with a picture none.
        for (const char* line : row.HelpLines)
            QCOMPARE(line != nullptr, e.picture == HelpPicture::None);
        QCOMPARE(ActiveSeries(row.Series), QString::fromLatin1(e.series));
        QCOMPARE(row.ClearsEarlierResults, e.clearsEarlierResults);
        QCOMPARE(row.ResultDecidesNext, e.resultDecidesNext);
    }
};

QTEST_MAIN(StepsTest)
#include "tst_steps.moc"
