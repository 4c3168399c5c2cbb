#pragma once
// Steps 2 and 3: dimension means, zero-mean vectors and the population covariance matrix.
// Evaluated in extended precision, rounded to double where a value is stored.

#include <cstdint>

#include "analysis/vectors.h"

namespace morvik {

struct DimensionMeans {
    double X = 0;
    double Y = 0;
};

struct CovarianceMatrix {
    double c11 = 0, c12 = 0, c21 = 0, c22 = 0;
};

// Computes the means of vectors[0..count) and writes vectors less the means into zeroMean,
// which must already hold count elements. Throws NumericError on overflow.
DimensionMeans SubtractMeans(const TVectors& vectors, std::uint32_t count, TVectors& zeroMean);

// Population covariance (divisor count) of zeroMean[0..count). Throws NumericError on overflow.
CovarianceMatrix ComputeCovarianceMatrix(const TVectors& zeroMean, std::uint32_t count);

}  // namespace morvik
