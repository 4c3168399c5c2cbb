#pragma once
// Values are computed in extended precision (Extended, 64-bit significand) and rounded to
// double only where they are stored. A stored value beyond the double range becomes an error,
// never an infinity in the report or the chart.

#include <cmath>

#include "analysis/extended.h"
#include "analysis/numeric_error.h"

namespace morvik {

// Rounds an extended-precision result to the double it is stored as; throws NumericError when
// it does not fit (the Extended range itself cannot be exceeded by sums and products of
// doubles).
inline double StoreChecked(Extended value) {
    const double stored = static_cast<double>(value);
    if (!std::isfinite(stored)) throw NumericError();
    return stored;
}

inline void ThrowIfNotFinite(double value) {
    if (!std::isfinite(value)) throw NumericError();
}

}  // namespace morvik
