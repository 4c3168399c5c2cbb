// Axis labels in the "#,##0.###" style: the locale's separators, exact rounding, and no
// dependence on the C library's locale.

#include <QTest>
#include <clocale>
#include <string>

#include "chart/view/axis_labels.h"

using morvik::chart::AxisLabel;

class AxisLabelsTest : public QObject {
    Q_OBJECT
  private slots:
    void followsTheLocale_data();
    void followsTheLocale();
};

void AxisLabelsTest::followsTheLocale_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    const auto row = [](const char* name, double value, const char* c, const char* english,
                        const char* german) {
        QTest::newRow(name) << value << QString::fromUtf8(c) << QString::fromUtf8(english)
                            << QString::fromUtf8(german);
    };
    row("zero", 0.0, "0", "0", "0");
    row("negative zero", -0.0, "0", "0", "0");
    row("negative, rounds to zero", -0.0004, "0", "0", "0");
    row("smallest subnormal", 4.9406564584124654e-324, "0", "0", "0");
    row("tiny negative", -1e-300, "0", "0", "0");
    row("trailing zeros dropped", 1.5, "1.5", "1.5", "1,5");
    row("negative", -1.5, "-1.5", "-1.5", "-1,5");
    row("whole", 17, "17", "17", "17");
    row("three digits", 999, "999", "999", "999");
    row("one group", 1000, "1,000", "1,000", "1.000");
    row("one group, negative", -1700, "-1,700", "-1,700", "-1.700");
    row("groups and decimals", 1234567.891, "1,234,567.891", "1,234,567.891", "1.234.567,891");
    row("groups and decimals, negative", -1234567.891, "-1,234,567.891", "-1,234,567.891",
        "-1.234.567,891");
    row("binary noise", 0.1 + 0.2, "0.3", "0.3", "0,3");
    // Ties at the third decimal round half away from zero on the exact binary value.
    row("tie", 2.0625, "2.063", "2.063", "2,063");
    row("tie, negative", -2.0625, "-2.063", "-2.063", "-2,063");
    row("tie below one", 0.0625, "0.063", "0.063", "0,063");
    row("just above a tie", 2.0005, "2.001", "2.001", "2,001");
    row("just below a tie", 1.0005, "1", "1", "1");
    row("smallest shown", 0.0005, "0.001", "0.001", "0,001");
    row("carry into the integer part", 0.9995, "1", "1", "1");
    row("carry into a new group", 999.9996, "1,000", "1,000", "1.000");
    row("largest below 1E15", 999999999999999.875, "999,999,999,999,999.875",
        "999,999,999,999,999.875", "999.999.999.999.999,875");
    // From 1E15 on: 15 significant digits in the locale's exponent form.
    row("1E15", 1e15, "1e+15", "1E+15", "1E+15");
    row("1E15, negative", -1e15, "-1e+15", "-1E+15", "-1E+15");
    row("beyond 1E15", 1.5e20, "1.5e+20", "1.5E+20", "1,5E+20");
}

void AxisLabelsTest::followsTheLocale() {
    QFETCH(double, value);
    QFETCH(QString, c);
    QFETCH(QString, english);
    QFETCH(QString, german);
    // The labels must not change with the C library's locale: the row is checked under the
    // process's own and, where the system has it, under a comma locale.
    const std::string own = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* numeric : {own.c_str(), "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, numeric)) continue;
        const auto check = [&](const QLocale& locale, const QString& expected) {
            const QString label = AxisLabel(value, locale);
            QVERIFY2(label == expected, qPrintable(QStringLiteral("%1 under LC_NUMERIC %2: \"%3\"")
                                                       .arg(locale.name(), numeric, label)));
        };
        check(QLocale::c(), c);
        check(QLocale(QLocale::English, QLocale::UnitedStates), english);
        check(QLocale(QLocale::German, QLocale::Germany), german);
    }
    std::setlocale(LC_NUMERIC, own.c_str());
}

QTEST_GUILESS_MAIN(AxisLabelsTest)
#include "tst_axis_labels.moc"
