// Every step's report: steps 2 to 4 from data sets to the full report texts and the chosen
// principal component, step 1's listing of the vectors as read, steps 5 and 6, and the listing
// cap they share.

#include "analysis/step_reports.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/eigen.h"
#include "analysis/mean_covariance.h"
#include "analysis/number_format.h"
#include "analysis/vectors.h"

namespace morvik {
namespace {

// One data set with every text that steps 2 to 4 must print for it, the chosen principal component
// and how many eigenvectors the analysis finds.
struct StepCase {
    const char* Name;
    std::vector<DataVector> Data;
    std::string MeanX, MeanY;
    std::vector<std::string> VectorLines;
    std::string CovRow1, CovRow2;
    std::vector<std::string> EigenLines;  // after the title and its empty line
    // Compared bit for bit, so the sign of a zero and the last bit of each component count; {0, 0}
    // goes with no eigenvectors found.
    Eigenvector PC;
    int EigenvectorsFound;
};

// These two lines stand in the eigen report wherever both eigenvalues are equal, as in
// SingleVector and IsotropicCross, where EigenvectorsFound is 0.
const std::string kCantEigenvector[] = {"Calculation problems occured:",
                                        "It is not possible to calculate the eigenvector."};

const StepCase kStepCases[] = {
    {"ThreeVectors",
     {{1, 2}, {3, 4}, {5, 0}},
     "3.000",
     "2.000",
     {"-2.000; 0.000", "0.000; 2.000", "2.000; -2.000"},
     "2.667    -1.333",
     "-1.333    2.667",
     {"Eigenvalue 1 = 4.000", "Eigenvalue 2 = 1.333", "", "Eigenvector 1 = (0.707; -0.707)",
      "Eigenvector 2 = (0.707; 0.707)"},
     {0x1.6a09e667f3bccp-1, -0x1.6a09e667f3bcep-1},
     2},
    {"PopulationDivisor",
     {{0, 0}, {2, 2}},
     "1.000",
     "1.000",
     {"-1.000; -1.000", "1.000; 1.000"},
     "1.000    1.000",
     "1.000    1.000",
     {"Eigenvalue 1 = 2.000", "Eigenvalue 2 = 0.000", "", "Eigenvector 1 = (0.707; 0.707)",
      "Eigenvector 2 = (0.707; -0.707)"},
     {0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bccp-1},
     2},
    {"SingleVector",
     {{2.5, 1.5}},
     "2.500",
     "1.500",
     {"0.000; 0.000"},
     "0.000    0.000",
     "0.000    0.000",
     {"Eigenvalue 1 = 0.000", "Eigenvalue 2 = the same as eigenvalue 1", "", kCantEigenvector[0],
      kCantEigenvector[1]},
     {0, 0},
     0},
    {"MeanOnATie",
     {{0, 0}, {0.125, 0}},
     "0.063",
     "0.000",
     {"-0.063; 0.000", "0.063; 0.000"},
     "0.004    0.000",
     "0.000    0.000",
     {"Eigenvalue 1 = 0.004", "Eigenvalue 2 = 0.000", "", "Eigenvector 1 = (1.000; 0.000)",
      "Eigenvector 2 = (-0.000; 1.000)"},
     {1, 0},
     2},
    {"NegativeMeanRoundingToZero",
     {{0, 0}, {-0.0008, 0}},
     "-0.000",
     "0.000",
     {"0.000; 0.000", "-0.000; 0.000"},
     "0.000    0.000",
     "0.000    0.000",
     {"Eigenvalue 1 = 0.000", "Eigenvalue 2 = -0.000", "", "Eigenvector 1 = (1.000; 0.000)",
      "Eigenvector 2 = (1.000; -0.000)"},
     {1, 0},
     2},
    {"IsotropicCross",
     {{1, 0}, {-1, 0}, {0, 1}, {0, -1}},
     "0.000",
     "0.000",
     {"1.000; 0.000", "-1.000; 0.000", "0.000; 1.000", "0.000; -1.000"},
     "0.500    0.000",
     "0.000    0.500",
     {"Eigenvalue 1 = 0.500", "Eigenvalue 2 = the same as eigenvalue 1", "", kCantEigenvector[0],
      kCantEigenvector[1]},
     {0, 0},
     0},
    {"OnTheXAxis",
     {{1, 0}, {2, 0}, {3, 0}},
     "2.000",
     "0.000",
     {"-1.000; 0.000", "0.000; 0.000", "1.000; 0.000"},
     "0.667    0.000",
     "0.000    0.000",
     {"Eigenvalue 1 = 0.667", "Eigenvalue 2 = -0.000", "", "Eigenvector 1 = (1.000; 0.000)",
      "Eigenvector 2 = (1.000; -0.000)"},
     {1, 0},
     2},
    {"OnTheYAxis",
     {{0, 1}, {0, 2}, {0, 3}},
     "0.000",
     "2.000",
     {"0.000; -1.000", "0.000; 0.000", "0.000; 1.000"},
     "0.000    0.000",
     "0.000    0.667",
     {"Eigenvalue 1 = 0.667", "Eigenvalue 2 = -0.000", "", "Eigenvector 1 = (0.000; 1.000)",
      "Eigenvector 2 = (1.000; -0.000)"},
     {0, 1},
     2},
};

// Each append is checked with EXPECT_TRUE, so a failed growth is reported without stopping the
// loop.
TVectors MakeVectors(const std::vector<DataVector>& data) {
    TVectors vectors;
    for (const DataVector& v : data) EXPECT_TRUE(vectors.TryAppend(v));
    return vectors;
}

// The head is taken by value, so it can be extended and returned without touching the caller's
// list.
std::vector<std::string> Concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The steps are chained in the program's own order: the means fill zeroMean, the covariance is
// computed from zeroMean, and the eigen analysis from the covariance.
TEST(StepReportsTest, DataSetsGiveTheReportsOfStepsTwoToFour) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.Name);
        const auto count = static_cast<std::uint32_t>(c.Data.size());
        const TVectors vectors = MakeVectors(c.Data);
        TVectors zeroMean;
        // SubtractMeans writes into zeroMean, so it must already hold count elements.
        ASSERT_TRUE(zeroMean.TryAllocate(count));

        const DimensionMeans means = SubtractMeans(vectors, count, zeroMean);
        // The layout is two mean lines, an empty line, the heading, the cap line and another empty
        // line, then one line per zero-mean vector.
        EXPECT_EQ(SubtractMeanReport(means, zeroMean, count),
                  Concat({"Dimension mean:", "X dimension: " + c.MeanX, "Y dimension: " + c.MeanY,
                          "", "Data set with zero mean:", ListingCapLine(), ""},
                         c.VectorLines));

        const CovarianceMatrix m = ComputeCovarianceMatrix(zeroMean, count);
        EXPECT_EQ(CovarianceReport(m),
                  (std::vector<std::string>{"Covariance matrix:", "", c.CovRow1, c.CovRow2}));

        const EigenAnalysis eigen = AnalyseEigenvectors(m);
        EXPECT_EQ(
            EigenvectorsReport(eigen),
            Concat({"Eigenvectors/eigenvalues for the covariance matrix:", ""}, c.EigenLines));
        // Bits rather than values, so a lost sign of zero or a last-bit difference such as ...bce
        // against ...bcc fails the test.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(eigen.PCVector.x),
                  std::bit_cast<std::uint64_t>(c.PC.x));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(eigen.PCVector.y),
                  std::bit_cast<std::uint64_t>(c.PC.y));
        EXPECT_EQ(eigen.EigenvectorsFound, c.EigenvectorsFound);
        // Succeeded() must agree with the count, being true exactly when at least one eigenvector
        // was found.
        EXPECT_EQ(eigen.Succeeded(), c.EigenvectorsFound > 0);
    }
}

// More vectors than the cap: i for vector i.
constexpr std::uint32_t kBeyondTheCap = kListedVectors + 50;

// The first check holds for any cap; the second pair pins the number that users see.
TEST(StepReportsTest, TheCapLineNamesTheCap) {
    EXPECT_EQ(ListingCapLine(), "(shown first " + std::to_string(kListedVectors) + " points)");
    // The cap users see today; every other test names it.
    EXPECT_EQ(kListedVectors, 100u);
    EXPECT_EQ(ListingCapLine(), "(shown first 100 points)");
}

// With kBeyondTheCap = 150 vectors (i, 0), only the first 100 are listed, but all 150 are
// computed.
TEST(StepReportsTest, ListsOnlyTheFirstZeroMeanVectorsUpToTheCap) {
    std::vector<DataVector> data;
    for (std::uint32_t i = 0; i < kBeyondTheCap; ++i) data.push_back({static_cast<double>(i), 0});
    const TVectors vectors = MakeVectors(data);
    TVectors zeroMean;
    ASSERT_TRUE(zeroMean.TryAllocate(kBeyondTheCap));

    const DimensionMeans means = SubtractMeans(vectors, kBeyondTheCap, zeroMean);
    const std::vector<std::string> report = SubtractMeanReport(means, zeroMean, kBeyondTheCap);

    // For 0 to 149 the mean is 149 / 2 = 74.5, so the first listed line is -74.500 and the last
    // listed (vector 99) is 24.500.
    const double mean = (kBeyondTheCap - 1) / 2.0;
    // Seven lines come before the listing: two mean lines, an empty line, the heading, the cap
    // line and an empty line, after "Dimension mean:".
    ASSERT_EQ(report.size(), 7u + kListedVectors);
    EXPECT_EQ(report[1], "X dimension: " + Fixed3(mean));
    EXPECT_EQ(report[5], ListingCapLine());
    EXPECT_EQ(report[7], Fixed3(-mean) + "; 0.000");
    EXPECT_EQ(report.back(), Fixed3(kListedVectors - 1 - mean) + "; 0.000");
    // Every vector is computed, not only the listed.
    EXPECT_EQ(zeroMean[kBeyondTheCap - 1].X, kBeyondTheCap - 1 - mean);
}

// Step 1 prints the values as read, not with three decimals, and the last argument replaces the
// decimal point, so "," turns -0.02 into -0,02.
TEST(StepReportsTest, ReadDataSetListsTheVectorsAsRead) {
    const TVectors two = MakeVectors({{1500, -0.02}, {3, 4}});
    EXPECT_EQ(ReadDataSetReport("two.txt", two, 2, "."),
              (std::vector<std::string>{"File: two.txt", "", "2 data vectors:", ListingCapLine(),
                                        "", "1500; -0.02", "3; 4"}));
    EXPECT_EQ(ReadDataSetReport("two.txt", two, 2, ",").at(5), "1500; -0,02");
    // Nothing read: the file's name and four empty lines.
    EXPECT_EQ(ReadDataSetReport("empty.txt", TVectors(), 0, "."),
              (std::vector<std::string>{"File: empty.txt", "", "", "", ""}));

    std::vector<DataVector> data;
    for (std::uint32_t i = 0; i < kBeyondTheCap; ++i) data.push_back({static_cast<double>(i), 7});
    const std::vector<std::string> report =
        ReadDataSetReport("many.txt", MakeVectors(data), kBeyondTheCap, ".");
    // Five lines come before the listing, and the count line names all 150 vectors even though
    // only 100 are listed.
    ASSERT_EQ(report.size(), 5u + kListedVectors);
    EXPECT_EQ(report[2], std::to_string(kBeyondTheCap) + " data vectors:");
    EXPECT_EQ(report.back(), std::to_string(kListedVectors - 1) + "; 7");
}

// Steps 5 and 6 list the first new values; step 6 says that the red dashed line is the X axis.
TEST(StepReportsTest, PrincipalComponentAndNewDataSetListTheFirstNewValues) {
    TVectors zeroMean;
    for (std::uint32_t i = 0; i < kBeyondTheCap; ++i)
        ASSERT_TRUE(zeroMean.TryAppend({static_cast<double>(i), 7}));

    // With the vector (1, -0.0), the expected new value of (i, 7) is i, so the listing runs from
    // 0.000 to 99.000.
    const std::vector<std::string> report =
        PrincipalComponentReport({1, -0.0}, zeroMean, kBeyondTheCap);
    // Six lines come before the listing: the title, the vector line, an empty line, the heading,
    // the cap line and an empty line.
    ASSERT_EQ(report.size(), 6u + kListedVectors);
    EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 7),
              (std::vector<std::string>{
                  "Principal component:", "red dashed line, vector = (1.000; -0.000)", "",
                  "New data set:", ListingCapLine(), "", "0.000"}));
    EXPECT_EQ(report.back(), Fixed3(kListedVectors - 1));

    // Step 6 must print the same lines as step 5, except the second, which names the X axis
    // instead of the vector.
    std::vector<std::string> step6 = report;
    step6[1] = "red dashed line is the X-axis.";
    EXPECT_EQ(NewDataSetReport({1, -0.0}, zeroMean, kBeyondTheCap), step6);
}

}  // namespace
}  // namespace morvik
