#include "chart/view/axis_labels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "analysis/extended.h"
#include "analysis/number_format.h"

namespace morvik::chart {

std::vector<double> AxisTicks(double minimum, double maximum, double lengthPixels,
                              double minSpacing) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum)) return {};
    if (!(maximum > minimum)) return {static_cast<double>((Extended(minimum) + maximum) / 2)};
    const Extended width = Extended(maximum) - minimum;
    const Extended wanted = width * std::max(minSpacing, 1.0) / std::max(lengthPixels, 1.0);
    const Extended finestPower = -kAxisLabelDecimals;
    Extended step = Pow(10, std::max(Floor(Log10(wanted)), finestPower));
    for (const Extended factor : {Extended(1), Extended(2), Extended(5), Extended(10)}) {
        if (step * factor >= wanted) {
            step *= factor;
            break;
        }
    }
    const Extended first = Ceil(minimum / step), last = Floor(maximum / step);
    std::vector<double> ticks;
    if (!(last - first < 1000)) return ticks;  // NaN or absurd counts: no ticks
    for (Extended k = first; k <= last; ++k) {
        const double value = static_cast<double>(k * step);
        if (!std::isfinite(value)) continue;
        if (ticks.empty() || value > ticks.back()) ticks.push_back(value);
    }
    return ticks;
}

QString AxisLabel(double value, const QLocale& locale) {
    if (!std::isfinite(value)) return {};
    const QString separator = locale.decimalPoint();
    // Large values as the step 1 listing writes them ("1.5E15"): Latin digits whatever digits
    // the locale has, only its decimal separator.
    if (std::fabs(value) >= 1e15)
        return QString::fromStdString(RawValue(value, separator.toStdString()));
    // FixedPoint rounds the exact binary value once, half away from zero, as the report does,
    // and writes "[-]digits.ddd" whatever locale the C library has.
    const std::string fixed = FixedPoint(value, kAxisLabelDecimals);
    const std::size_t sign = fixed.front() == '-' ? 1 : 0;
    const std::size_t point = fixed.find('.');  // none without decimals
    const std::string_view integer =
        std::string_view(fixed).substr(sign, point == std::string::npos ? point : point - sign);
    std::string_view fraction =
        point == std::string::npos ? std::string_view() : std::string_view(fixed).substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    QString text;
    // A value that rounds to zero has no sign.
    if (sign != 0 && (integer != "0" || !fraction.empty())) text += QLatin1Char('-');
    const QString group = locale.groupSeparator();
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0) text += group;
        text += QLatin1Char(integer[i]);
    }
    if (!fraction.empty())
        text += separator + QLatin1String(fraction.data(), qsizetype(fraction.size()));
    return text;
}

}  // namespace morvik::chart
