// Step 1 as the window shows it: report lines, the locale's decimal separator (Latin digits
// and the listing's exponent form also in the chart's labels), the points, the marker size,
// the fitted axes, and a file that gives no vector.
#include <QFontMetrics>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <bit>
#include <clocale>

#include "analysis/number_format.h"
#include "analysis/step_reports.h"
#include "chart/view/chart_renderer.h"
#include "chart/view/chart_widget.h"
#include "support/window_test_support.h"

using namespace morvik::testing;

namespace {

bool LatinDigitsOnly(const QString& text) {
    for (const QChar c : text)
        if (c.isDigit() && (c < u'0' || c > u'9')) return false;
    return true;
}

void CheckListingAndLabels(const QString& separator) {
    ShownForm f;
    DataFiles files;
    f.form().OpenFile(files.write("large.txt", "1.5E15 2.5E16\n-1.7E308 0.25\n"));
    const QString& p = separator;
    QCOMPARE(f.form().ReportLines().mid(5),
             QStringList({"1" + p + "5E15; 2" + p + "5E16", "-1" + p + "7E308; 0" + p + "25"}));

    morvik::chart::ChartWidget* chart = f.form().Chart();
    chart->repaint();
    const morvik::chart::ChartLayout layout = morvik::chart::LayoutChart(
        chart->Model(), chart->size(), QFontMetrics(chart->font()), chart->locale());
    QVERIFY(layout.valid);
    // The fitted range reaches from about -1.8E308 to 8.5E306: its labels are in exponent form,
    // apart from a zero.
    const QRegularExpression exponentForm(
        QStringLiteral("^-?[0-9](%1[0-9]+)?E[0-9]+$").arg(QRegularExpression::escape(separator)));
    int exponents = 0;
    for (const auto* labels : {&layout.xLabels, &layout.yLabels}) {
        for (const QString& label : *labels) {
            QVERIFY2(LatinDigitsOnly(label), qPrintable(label));
            if (label == QLatin1String("0")) continue;
            QVERIFY2(exponentForm.match(label).hasMatch(), qPrintable(label));
            ++exponents;
        }
    }
    QVERIFY(exponents > 0);
    // Screen readers hear the axis limits in the same form as the listing writes values.
    const auto listed = [&](double v) {
        return QString::fromStdString(morvik::RawValue(v, separator.toStdString()));
    };
    const auto& axis = chart->Model().BottomAxis;
    const QString description = chart->accessibleDescription();
    QVERIFY2(description.contains(QStringLiteral("X axis from %1 to %2")
                                      .arg(listed(axis.Minimum()), listed(axis.Maximum()))),
             qPrintable(description));
    QVERIFY2(LatinDigitsOnly(description), qPrintable(description));
}

}  // namespace

class ReadDataSetTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void reportLinesAndPoints() {
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write("two.txt", "1 2\r\n3 4\r\n"));
        QCOMPARE(f.form().ReportLines(),
                 QStringList({"File: two.txt", "",
                              "2 data vectors:", QString::fromStdString(morvik::ListingCapLine()),
                              "", "1; 2", "3; 4"}));
        QVERIFY(f.form().LastStepSucceeded());
        auto& model = f.form().Chart()->Model();
        QCOMPARE(model.Series1.Count(), std::size_t{2});
        QCOMPARE(model.Series1.XValues()[1], 3.0);
        QCOMPARE(model.Series1.YValues()[1], 4.0);
        QCOMPARE(model.Series1.PointerSize(), 4);
        // Fitted: lo 1, hi 4, a margin of 5 % of the width on both sides, same on both axes.
        const double margin = 3.0 * 0.05;
        QVERIFY(!model.BottomAxis.Automatic());
        QCOMPARE(std::bit_cast<quint64>(model.BottomAxis.Minimum()),
                 std::bit_cast<quint64>(1.0 - margin));
        QCOMPARE(std::bit_cast<quint64>(model.LeftAxis.Maximum()),
                 std::bit_cast<quint64>(4.0 + margin));
    }

    void rawValuesFollowTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("line");
        QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << "1500; -0.02";
        QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << "1500; -0,02";
    }

    void rawValuesFollowTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, line);
        QLocale::setDefault(locale);
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write("exp.txt", "1.5e3 -2E-2\n"));
        QCOMPARE(f.form().ReportLines().last(), line);
    }

    // The step 1 listing and the chart's axis labels (as drawn and as told to screen readers)
    // of large values: Latin digits whatever digits the locale has, only its decimal separator,
    // and one exponent form, the listing's ("1.5E15"), in both.
    void listingAndLabelsShareDigitsAndExponents_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("separator");
        const QString arabicPoint = QStringLiteral("\u066B");
        QTest::newRow("ar_EG") << QLocale(QLocale::Arabic, QLocale::Egypt) << arabicPoint;
        QTest::newRow("fa_IR") << QLocale(QLocale::Persian, QLocale::Iran) << arabicPoint;
        QTest::newRow("hi_IN") << QLocale(QLocale::Hindi, QLocale::India) << ".";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << ",";
        QTest::newRow("C") << QLocale::c() << ".";
    }

    void listingAndLabelsShareDigitsAndExponents() {
        QFETCH(QLocale, locale);
        QFETCH(QString, separator);
        QLocale::setDefault(locale);
        CheckListingAndLabels(separator);
    }

    // The same through the locale the process starts in, as the program takes it; ctest runs
    // this alone under LC_ALL=ar_EG.UTF-8, fa_IR, hi_IN, de_DE and C, naming the locale in
    // MORVIK_EXPECTED_LOCALE.
    void listingAndLabelsUnderTheProcessLocale() {
        const QString expected = qEnvironmentVariable("MORVIK_EXPECTED_LOCALE");
        const QLocale system = QLocale::system();
        if (!expected.isEmpty()) QCOMPARE(system.name(), expected);
        const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
        qInfo("Qt's locale %s, the C library's LC_NUMERIC %s", qPrintable(system.name()),
              numeric ? numeric : "(none)");
        QLocale::setDefault(system);  // as in the program, which sets no default of its own
        const QString separator =
            expected.startsWith(QLatin1String("ar_")) || expected.startsWith(QLatin1String("fa_"))
                ? QStringLiteral("\u066B")
            : expected.startsWith(QLatin1String("de_")) ? QStringLiteral(",")
            : expected.isEmpty()                        ? system.decimalPoint()
                                                        : QStringLiteral(".");
        CheckListingAndLabels(separator);
    }

    void pointSizeAndListingCap_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pointSize");
        using namespace morvik::chart;
        constexpr int kFrom = static_cast<int>(kSmallMarkersFromPoints);
        QTest::newRow("just below small markers") << kFrom - 1 << kLargeMarkerSize;
        QTest::newRow("small markers from here") << kFrom << kSmallMarkerSize;
        QTest::newRow("beyond the listing cap")
            << static_cast<int>(morvik::kListedVectors) + 50 << kSmallMarkerSize;
    }

    void pointSizeAndListingCap() {
        QFETCH(int, count);
        QFETCH(int, pointSize);
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write("many.txt", NumberedVectors(count)));
        const QStringList report = f.form().ReportLines();
        const int listed = std::min(count, static_cast<int>(morvik::kListedVectors));
        QCOMPARE(report.size(), 5 + listed);
        QCOMPARE(report[2], QStringLiteral("%1 data vectors:").arg(count));
        QCOMPARE(report[3], QString::fromStdString(morvik::ListingCapLine()));
        QCOMPARE(report.last(), QStringLiteral("%1; %2").arg(listed).arg(2 * listed + 1));
        auto& model = f.form().Chart()->Model();
        QCOMPARE(model.Series1.Count(), std::size_t(count));
        QCOMPARE(model.Series1.PointerSize(), pointSize);
        QCOMPARE(model.Series3.PointerSize(), pointSize);
    }

    void fileWithoutVectorsIsNoError() {
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write("a.txt", "1 2\n"));
        auto& model = f.form().Chart()->Model();
        const double fittedMinimum = model.BottomAxis.Minimum();

        MessageBoxAnswerer answerer;
        f.form().OpenFile(files.write("eof.txt", QByteArray("\x1a"
                                                            "1 2\n")));
        QVERIFY(answerer.seen().empty());
        QCOMPARE(f.form().ReportLines(), QStringList({"File: eof.txt", "", "", "", ""}));
        QVERIFY(!f.form().LastStepSucceeded());
        QVERIFY(!f.button("btnNext")->isEnabled());
        QCOMPARE(model.Series1.Count(), std::size_t{0});
        QCOMPARE(model.Series1.PointerSize(), 4);
        // The axes are not fitted: they keep the range they had.
        QCOMPARE(model.BottomAxis.Minimum(), fittedMinimum);
    }
};

QTEST_MAIN(ReadDataSetTest)
#include "tst_read_data_set.moc"
