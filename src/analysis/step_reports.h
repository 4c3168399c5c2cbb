#pragma once
// Every step's report: the lines each step writes into the calculation report, and the
// listing cap they share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/eigen.h"
#include "analysis/mean_covariance.h"
#include "analysis/vectors.h"

namespace morvik {

// Steps 1, 2 and 5 list at most this many vectors, one line each, after the line
// ListingCapLine() announces. Every vector takes part in the computations and the chart.
inline constexpr std::uint32_t kListedVectors = 100;
std::string ListingCapLine();  // "(shown first <kListedVectors> points)"

// Step 1: the file's name, the number of vectors and the first of them as read, in the raw
// value format with the given decimal separator. Without vectors: the name and four empty
// lines.
std::vector<std::string> ReadDataSetReport(std::string_view fileName, const TVectors& vectors,
                                           std::uint32_t count, std::string_view decimalSeparator);

// Step 2: the means, then the first zero-mean vectors.
std::vector<std::string> SubtractMeanReport(const DimensionMeans& means, const TVectors& zeroMean,
                                            std::uint32_t count);

// Step 3: the matrix, two entries a row.
std::vector<std::string> CovarianceReport(const CovarianceMatrix& m);

// Step 4: the eigenvalues and eigenvectors, or the calculation problems.
std::vector<std::string> EigenvectorsReport(const EigenAnalysis& analysis);

// Step 5: the principal component (the red dashed line), then the first new values.
std::vector<std::string> PrincipalComponentReport(Eigenvector pc, const TVectors& zeroMean,
                                                  std::uint32_t count);

// Step 6: step 5's report, with the red dashed line now being the X axis.
std::vector<std::string> NewDataSetReport(Eigenvector pc, const TVectors& zeroMean,
                                          std::uint32_t count);

}  // namespace morvik
