// Axis labels in the "#,##0.###" style: the locale's separators, exact rounding, no
// dependence on the C library's locale, Latin digits in every locale, and the step 1 listing's
// exponent form. Axis ticks at tidy steps, never finer than the labels.

#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "analysis/number_format.h"
#include "chart/view/axis_labels.h"

using morvik::chart::AxisLabel;
using morvik::chart::AxisTicks;

// Qt test class: each slot with a _data twin is run once per row that the twin adds with
// QTest::newRow, and it reads that row's columns with QFETCH in the order the columns were
// declared.
class AxisLabelsTest : public QObject {
    Q_OBJECT
  private slots:
    void followsTheLocale_data();
    void followsTheLocale();
    void latinDigitsInEveryLocale_data();
    void latinDigitsInEveryLocale();
    void ticksAtTidySteps_data();
    void ticksAtTidySteps();
};

// Each row is an axis range, its length in pixels, the least pixel gap between ticks and the
// expected tick labels. For "steps of 2", 10 units over 100 pixels is 10 pixels per unit, so a
// step of 1 gives only 10 pixels, below 15, and the next tidy step, 2, gives 20.
void AxisLabelsTest::ticksAtTidySteps_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("lengthPixels");
    QTest::addColumn<double>("minSpacing");
    QTest::addColumn<QStringList>("labels");  // of the ticks, in the C locale
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("steps of 1") << 0.0 << 10.0 << 100.0 << 10.0
                                << QStringList{"0", "1", "2", "3", "4", "5",
                                               "6", "7", "8", "9", "10"};
    QTest::newRow("steps of 2") << 0.0 << 10.0 << 100.0 << 15.0
                                << QStringList{"0", "2", "4", "6", "8", "10"};
    // 20 units over 100 pixels is 5 pixels per unit; a 20 pixel gap needs at least 4 units, so the
    // tidy step is 5.
    QTest::newRow("steps of 5 around zero")
        << -10.0 << 10.0 << 100.0 << 20.0 << QStringList{"-10", "-5", "0", "5", "10"};
    QTest::newRow("steps of 1000") << 0.0 << 5000.0 << 100.0 << 20.0
                                   << QStringList{"0", "1,000", "2,000", "3,000", "4,000", "5,000"};
    // 2.6 units over 100 pixels is about 38.5 pixels per unit, so a 40 pixel gap needs a step of
    // 2, and 2 is the only multiple of 2 between 0.3 and 2.9.
    QTest::newRow("only ticks inside the range") << 0.3 << 2.9 << 100.0 << 40.0 << QStringList{"2"};
    // About 2174 pixels per unit, so a 20 pixel gap needs about 0.0092 units, and the step becomes
    // 0.01.
    QTest::newRow("hundredths") << 0.985 << 1.031 << 100.0 << 20.0
                                << QStringList{"0.99", "1", "1.01", "1.02", "1.03"};
    // Room for a tick every 0.0001: still one every 0.001, or labels would repeat.
    QTest::newRow("never finer than the labels")
        << 0.9995 << 1.0025 << 500.0 << 10.0 << QStringList{"1", "1.001", "1.002"};
    // A zero-width range still yields one tick, at its single value.
    QTest::newRow("no width: the middle") << 3.0 << 3.0 << 100.0 << 10.0 << QStringList{"3"};
    // With an infinite end, no tick positions can be computed, so the list is empty.
    QTest::newRow("infinite end: none") << -inf << 1.0 << 100.0 << 10.0 << QStringList{};
}

void AxisLabelsTest::ticksAtTidySteps() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, lengthPixels);
    QFETCH(double, minSpacing);
    QFETCH(QStringList, labels);
    // The C locale still groups thousands with commas, as the "steps of 1000" row expects.
    const std::vector<double> ticks = AxisTicks(minimum, maximum, lengthPixels, minSpacing);
    QStringList written;
    for (const double tick : ticks) written << AxisLabel(tick, QLocale::c());
    QCOMPARE(written, labels);
    // Ticks must rise strictly, so no tick is repeated and none is out of order.
    for (std::size_t i = 1; i < ticks.size(); ++i) QVERIFY(ticks[i] > ticks[i - 1]);
}

// Each value is listed with its expected label in the C, US English and German locales; German
// swaps the comma and the dot.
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
    // Zero, negative zero and any negative value that rounds to zero all print "0" with no minus
    // sign.
    row("negative zero", -0.0, "0", "0", "0");
    row("negative, rounds to zero", -0.0004, "0", "0", "0");
    // A subnormal far below the third decimal rounds to zero.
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
    // The sum is stored slightly above 0.3; three decimals remove that noise and the trailing
    // zeros.
    row("binary noise", 0.1 + 0.2, "0.3", "0.3", "0,3");
    // Ties at the third decimal round half away from zero on the exact binary value.
    row("tie", 2.0625, "2.063", "2.063", "2,063");
    row("tie, negative", -2.0625, "-2.063", "-2.063", "-2,063");
    row("tie below one", 0.0625, "0.063", "0.063", "0,063");
    // 2.0005 is stored slightly above the tie and gives 2.001; 1.0005 is stored slightly below it
    // and gives 1.
    row("just above a tie", 2.0005, "2.001", "2.001", "2,001");
    row("just below a tie", 1.0005, "1", "1", "1");
    row("smallest shown", 0.0005, "0.001", "0.001", "0,001");
    row("carry into the integer part", 0.9995, "1", "1", "1");
    // Rounding up to 1000 adds a digit and therefore a group separator.
    row("carry into a new group", 999.9996, "1,000", "1,000", "1.000");
    // This value is exact in binary and just below the limit, so all three decimals are kept in
    // grouped form.
    row("largest below 1E15", 999999999999999.875, "999,999,999,999,999.875",
        "999,999,999,999,999.875", "999.999.999.999.999,875");
    // From 1E15 on: 15 significant digits in the exponent form of the step 1 listing.
    row("1E15", 1e15, "1E15", "1E15", "1E15");
    row("1E15, negative", -1e15, "-1E15", "-1E15", "-1E15");
    row("beyond 1E15", 1.5e20, "1.5E20", "1.5E20", "1,5E20");
    // Rounded to 15 significant digits; the exponent form never groups digits, even in German.
    row("15 digits", 1.2345678901234567e17, "1.23456789012346E17", "1.23456789012346E17",
        "1,23456789012346E17");
    row("largest", 1.7976931348623157e308, "1.79769313486232E308", "1.79769313486232E308",
        "1,79769313486232E308");
}

// Locales with different separators and scripts; each row gives the exact expected label.
void AxisLabelsTest::latinDigitsInEveryLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt), persian(QLocale::Persian, QLocale::Iran),
        hindi(QLocale::Hindi, QLocale::India), german(QLocale::German, QLocale::Germany);
    // Only the separators come from the locale: U+066B and U+066C in Arabic and Persian.
    const auto row = [](const char* name, const QLocale& locale, double value, const char* label) {
        QTest::newRow(name) << locale << value << QString::fromUtf8(label);
    };
    // Arabic and Persian get the same four rows, named after the locale code.
    for (const auto& [name, locale] : {std::pair{"ar_EG", arabic}, std::pair{"fa_IR", persian}}) {
        row(qPrintable(QStringLiteral("%1 below 1E15").arg(QLatin1String(name))), locale,
            -1234567.891, "-1\u066C234\u066C567\u066B891");
        row(qPrintable(QStringLiteral("%1 1.2E15").arg(QLatin1String(name))), locale, 1.2e15,
            "1\u066B2E15");
        row(qPrintable(QStringLiteral("%1 2.1E15").arg(QLatin1String(name))), locale, 2.1e15,
            "2\u066B1E15");
        row(qPrintable(QStringLiteral("%1 1.6E308").arg(QLatin1String(name))), locale, -1.6e308,
            "-1\u066B6E308");
    }
    // The expected label groups the digits in threes.
    row("hi_IN below 1E15", hindi, 1234567.5, "1,234,567.5");
    row("hi_IN 4.3E16", hindi, 4.3e16, "4.3E16");
    row("de_DE 4.3E16", german, 4.3e16, "4,3E16");
    row("de_DE 1.6E308", german, 1.6e308, "1,6E308");
    row("C 1.6E308", QLocale::c(), 1.6e308, "1.6E308");
    row("C 2.5E16", QLocale::c(), 2.5e16, "2.5E16");
}

// The label must match exactly, and every character that Unicode counts as a digit must be one of
// the ASCII digits.
void AxisLabelsTest::latinDigitsInEveryLocale() {
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, label);
    const QString written = AxisLabel(value, locale);
    QCOMPARE(written, label);
    for (const QChar c : written) QVERIFY(!c.isDigit() || (c >= u'0' && c <= u'9'));
    // From 1E15 on, the label is exactly what the step 1 listing writes for the value.
    if (std::fabs(value) >= 1e15)
        QCOMPARE(written.toStdString(),
                 morvik::RawValue(value, locale.decimalPoint().toStdString()));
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
        // A locale the system lacks is skipped rather than failed.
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
    // The process's own numeric locale is restored, so later rows and tests are not affected.
    std::setlocale(LC_NUMERIC, own.c_str());
}

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(AxisLabelsTest)
#include "tst_axis_labels.moc"
