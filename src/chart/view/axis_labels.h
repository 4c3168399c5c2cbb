#pragma once
// Axis tick values at tidy steps and their labels in the "#,##0.###" style.

#include <QLocale>
#include <QString>
#include <vector>

namespace morvik::chart {

// The decimals an axis label shows at most ("#,##0.###"), and so the finest tick step.
inline constexpr int kAxisLabelDecimals = 3;

// Tick values k * step inside [minimum, maximum], step = 1, 2 or 5 times a power of ten, at
// least minSpacing pixels apart on an axis of lengthPixels and never finer than the labels
// (10^-kAxisLabelDecimals: finer ticks would repeat labels). A range without width has the
// single tick at its middle; a range too narrow for distinct doubles has none.
std::vector<double> AxisTicks(double minimum, double maximum, double lengthPixels,
                              double minSpacing);

// "#,##0.###": at most kAxisLabelDecimals decimals with trailing zeros dropped, digit groups
// of three in the integer part, with the locale's group and decimal separators; rounded once,
// half away from zero, on the exact value, and the same whatever locale the C library has. A
// value that rounds to zero has no sign. Magnitudes of 1E15 and more are written in the
// exponent form of the step 1 listing (RawValue: "1.5E15", "-1,6E308"). Digits are always
// Latin, whatever digits the locale has; only its separators are taken.
QString AxisLabel(double value, const QLocale& locale);

}  // namespace morvik::chart
