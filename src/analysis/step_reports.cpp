/*
 * Builds the text lines of every step's report, steps 1 to 6, formatting numbers with Fixed3 or
 * RawValue. The listing steps share AppendListing, which caps the vector lines at kListedVectors.
 * Steps 5 and 6 share NewValuesReport and differ only in the line about the red dashed line.
 */
#include "analysis/step_reports.h"

#include <algorithm>

#include "analysis/number_format.h"
#include "analysis/projection.h"

namespace morvik {
namespace {

// Appends one line for each of the first vectors (at most kListedVectors).
template <class Line>
void AppendListing(std::vector<std::string>& lines, std::uint32_t count, const Line& line) {
    // With count 250 and a cap of 100, lines for indexes 0 to 99 are appended; with count 0, none.
    // The arrays that line reads must hold at least this many vectors.
    const std::uint32_t listed = std::min(count, kListedVectors);
    for (std::uint32_t i = 0; i < listed; ++i) lines.push_back(line(i));
}

std::string EigenvectorLine(int n, Eigenvector v) {
    return "Eigenvector " + std::to_string(n) + " = (" + Fixed3(v.x) + "; " + Fixed3(v.y) + ")";
}

const char* const kProblemsLine = "Calculation problems occured:";

// Step 5's report with the given line about the red dashed line (line 1).
std::vector<std::string> NewValuesReport(std::string aboutTheLine, Eigenvector pc,
                                         const TVectors& zeroMean, std::uint32_t count) {
    // Six lines come first: the heading, the given line, a blank, the listing heading, the cap
    // line and a blank. The new values follow them.
    std::vector<std::string> lines{"Principal component:", std::move(aboutTheLine), "",
                                   "New data set:",        ListingCapLine(),        ""};
    // Each listed value is NewValue of the principal component and zero-mean vector i, formatted
    // with Fixed3.
    AppendListing(lines, count, [&](std::uint32_t i) { return Fixed3(NewValue(pc, zeroMean[i])); });
    return lines;
}

}  // namespace

std::string ListingCapLine() {
    return "(shown first " + std::to_string(kListedVectors) + " points)";
}

std::vector<std::string> ReadDataSetReport(std::string_view fileName, const TVectors& vectors,
                                           std::uint32_t count, std::string_view decimalSeparator) {
    std::vector<std::string> lines{"File: " + std::string(fileName), ""};
    // Without vectors, three empty lines stand where the count, cap and blank lines would be, so
    // the report is the name and four empty lines.
    if (count == 0) {
        lines.insert(lines.end(), {"", "", ""});
        return lines;
    }
    lines.insert(lines.end(), {std::to_string(count) + " data vectors:", ListingCapLine(), ""});
    AppendListing(lines, count, [&](std::uint32_t i) {
        // X and Y appear as read, in the raw value format with the caller's decimal separator,
        // joined by "; ".
        return RawValue(vectors[i].X, decimalSeparator) + "; " +
               RawValue(vectors[i].Y, decimalSeparator);
    });
    return lines;
}

std::vector<std::string> SubtractMeanReport(const DimensionMeans& means, const TVectors& zeroMean,
                                            std::uint32_t count) {
    std::vector<std::string> lines{"Dimension mean:",
                                   "X dimension: " + Fixed3(means.X),
                                   "Y dimension: " + Fixed3(means.Y),
                                   "",
                                   "Data set with zero mean:",
                                   ListingCapLine(),
                                   ""};
    AppendListing(lines, count, [&](std::uint32_t i) {
        return Fixed3(zeroMean[i].X) + "; " + Fixed3(zeroMean[i].Y);
    });
    return lines;
}

std::vector<std::string> CovarianceReport(const CovarianceMatrix& m) {
    return {"Covariance matrix:", "", Fixed3(m.c11) + "    " + Fixed3(m.c12),
            Fixed3(m.c21) + "    " + Fixed3(m.c22)};
}

std::vector<std::string> EigenvectorsReport(const EigenAnalysis& analysis) {
    std::vector<std::string> lines{"Eigenvectors/eigenvalues for the covariance matrix:", ""};
    // Only Distinct lists two eigenvalues and two eigenvectors.
    switch (analysis.Eigenvalues) {
        case EigenAnalysis::Kind::Distinct:
            lines.insert(lines.end(), {"Eigenvalue 1 = " + Fixed3(analysis.Eigenvalue1),
                                       "Eigenvalue 2 = " + Fixed3(analysis.Eigenvalue2), "",
                                       EigenvectorLine(1, analysis.Eigenvector1),
                                       EigenvectorLine(2, analysis.Eigenvector2)});
            break;
        case EigenAnalysis::Kind::Double:
            lines.insert(lines.end(), {"Eigenvalue 1 = " + Fixed3(analysis.Eigenvalue1),
                                       "Eigenvalue 2 = the same as eigenvalue 1", ""});
            // A double eigenvalue may still leave the eigenvector undetermined; Succeeded decides
            // between eigenvector 1 and the problem lines.
            if (analysis.Succeeded()) {
                lines.insert(lines.end(), {EigenvectorLine(1, analysis.Eigenvector1),
                                           "Eigenvector 2: the same as eigenvector 1"});
            } else {
                lines.insert(lines.end(),
                             {kProblemsLine, "It is not possible to calculate the eigenvector."});
            }
            break;
        // Neither eigenvalue is available, so only the problem lines follow the heading.
        case EigenAnalysis::Kind::None:
            lines.insert(lines.end(),
                         {kProblemsLine,
                          "It is not possible to calculate both of the eigenvalues and "
                          "eigenvectors."});
            break;
    }
    return lines;
}

std::vector<std::string> PrincipalComponentReport(Eigenvector pc, const TVectors& zeroMean,
                                                  std::uint32_t count) {
    // The principal component's coordinates go into the line about the red dashed line.
    return NewValuesReport("red dashed line, vector = (" + Fixed3(pc.x) + "; " + Fixed3(pc.y) + ")",
                           pc, zeroMean, count);
}

std::vector<std::string> NewDataSetReport(Eigenvector pc, const TVectors& zeroMean,
                                          std::uint32_t count) {
    // The listing is the same as step 5's; only the line about the red dashed line differs.
    return NewValuesReport("red dashed line is the X-axis.", pc, zeroMean, count);
}

}  // namespace morvik
