#pragma once
// The extended-precision type every step computes in: the x87 80-bit long double where the
// compiler provides it (x86-64), otherwise, or when MORVIK_PORTABLE_EXTENDED is set, the
// portable type with the same results bit for bit. Code uses Extended and the functions below,
// never long double, so that both builds compute the same reports.

#include <cmath>
#include <limits>

#include "analysis/portable_extended.h"

namespace morvik {

// ProductToDouble(x, y), SumToDouble(x, y), DifferenceToDouble(x, y) and
// SumOfProductsToDouble(a, b, c, d) are static_cast<double>(x * y),
// static_cast<double>(Extended(x) + y), the difference and
// static_cast<double>(Extended(a) * b + Extended(c) * d): the operations the animation frames
// compute for every point, which the portable type does in one step.
#if MORVIK_PORTABLE_EXTENDED
using Extended = PortableExtended;
MORVIK_EXTENDED_INLINE inline double ProductToDouble(Extended x, double y) {
    return Extended::ProductToDouble(x, y);
}
MORVIK_EXTENDED_INLINE inline double SumToDouble(double x, double y) {
    return Extended::SumToDouble(x, y);
}
MORVIK_EXTENDED_INLINE inline double DifferenceToDouble(double x, double y) {
    return Extended::DifferenceToDouble(x, y);
}
MORVIK_EXTENDED_INLINE inline double SumOfProductsToDouble(double a, double b, double c, double d) {
    return Extended::SumOfProductsToDouble(a, b, c, d);
}
#else
using Extended = long double;
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double is not x87 extended precision: configure with "
              "MORVIK_PORTABLE_EXTENDED=ON");
MORVIK_EXTENDED_INLINE inline double ProductToDouble(Extended x, double y) {
    return static_cast<double>(x * y);
}
MORVIK_EXTENDED_INLINE inline double SumToDouble(double x, double y) {
    return static_cast<double>(Extended(x) + y);
}
MORVIK_EXTENDED_INLINE inline double DifferenceToDouble(double x, double y) {
    return static_cast<double>(Extended(x) - y);
}
MORVIK_EXTENDED_INLINE inline double SumOfProductsToDouble(double a, double b, double c, double d) {
    return static_cast<double>(Extended(a) * b + Extended(c) * d);
}
#endif

// One body serves both types: std's overloads for long double, the portable type's own
// functions found by argument-dependent lookup.
inline Extended Sqrt(Extended x) {
    using std::sqrt;
    return sqrt(x);
}
inline Extended Fabs(Extended x) {
    using std::fabs;
    return fabs(x);
}
inline bool IsFinite(Extended x) {
    using std::isfinite;
    return isfinite(x);
}
inline bool IsNaN(Extended x) {
    using std::isnan;
    return isnan(x);
}
inline Extended Trunc(Extended x) {
    using std::trunc;
    return trunc(x);
}
inline Extended Floor(Extended x) {
    using std::floor;
    return floor(x);
}
inline Extended Ceil(Extended x) {
    using std::ceil;
    return ceil(x);
}
inline Extended Atan(Extended x) {
    using std::atan;
    return atan(x);
}
inline Extended Sin(Extended x) {
    using std::sin;
    return sin(x);
}
inline Extended Cos(Extended x) {
    using std::cos;
    return cos(x);
}
inline Extended Log10(Extended x) {
    using std::log10;
    return log10(x);
}
inline Extended Pow(Extended x, Extended y) {
    using std::pow;
    return pow(x, y);
}

}  // namespace morvik
