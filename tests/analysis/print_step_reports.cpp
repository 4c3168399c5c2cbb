// Prints the step reports of data files, and of a fixed series of generated data sets, so that
// builds for different processors or with different extended types can be compared byte for
// byte (the CI compares x87, the portable type forced, and ARM64). Without a display: the
// steps' own report functions, as the main window shows them.
//
//   print_step_reports FILE...          the reports of each file
//   print_step_reports --generated N    the reports of N generated data sets

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/animation_frames.h"
#include "analysis/animation_timing.h"
#include "analysis/data_reader.h"
#include "analysis/eigen.h"
#include "analysis/mean_covariance.h"
#include "analysis/projection.h"
#include "analysis/step_reports.h"
#include "analysis/vectors.h"

namespace morvik {
namespace {

void Print(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

// FNV-1a over the bits of every position of the projection animation: its arithmetic is exact
// like the reports', so it must agree bit for bit as well.
std::uint64_t AnimationDigest(Eigenvector pc, const TVectors& zeroMean, std::uint32_t count) {
    std::uint64_t hash = 0xCBF29CE484222325;
    const auto mix = [&hash](double d) {
        const auto bits = std::bit_cast<std::uint64_t>(d);
        for (int i = 0; i < 64; i += 8) hash = (hash ^ ((bits >> i) & 0xFF)) * 0x100000001B3;
    };
    std::vector<double> xs(count), ys(count);
    for (int frame = 1; frame <= kProjectionTiming.frames; ++frame) {
        ProjectionFrame(pc, std::span<const DataVector>(zeroMean.begin(), count), frame, xs, ys);
        for (std::uint32_t i = 0; i < count; ++i) {
            mix(xs[i]);
            mix(ys[i]);
        }
    }
    return hash;
}

void PrintSteps(std::string_view name, const TVectors& vectors) {
    const auto count = static_cast<std::uint32_t>(vectors.Size());
    Print(ReadDataSetReport(name, vectors, count, "."));
    if (count == 0) return;
    try {
        TVectors zeroMean;
        if (!zeroMean.TryAllocate(count)) {
            std::printf("Not enough memory to store the data.\n");
            return;
        }
        const DimensionMeans means = SubtractMeans(vectors, count, zeroMean);
        Print(SubtractMeanReport(means, zeroMean, count));
        const CovarianceMatrix m = ComputeCovarianceMatrix(zeroMean, count);
        Print(CovarianceReport(m));
        const EigenAnalysis analysis = AnalyseEigenvectors(m);
        Print(EigenvectorsReport(analysis));
        if (!analysis.Succeeded()) return;
        Print(PrincipalComponentReport(analysis.PCVector, zeroMean, count));
        std::printf("animation %016llx\n", static_cast<unsigned long long>(AnimationDigest(
                                               analysis.PCVector, zeroMean, count)));
        Print(NewDataSetReport(analysis.PCVector, zeroMean, count));
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
    }
}

// A decimal number from integers only (no library rounding that could differ between
// processors): up to 19 digits, a decimal point somewhere, an exponent in [-range, range].
std::string RandomNumber(std::mt19937_64& random, int digits, int range) {
    std::string text = (random() & 1) ? "-" : "";
    std::string mantissa = std::to_string(random() % 10000000000000000000u);
    mantissa.resize(static_cast<std::size_t>(digits) < mantissa.size() ? digits : mantissa.size());
    mantissa.insert(random() % (mantissa.size() + 1), ".");
    text += mantissa;
    if (range > 0)
        text += "e" + std::to_string(static_cast<int>(random() % (2 * range + 1)) - range);
    return text;
}

// Data sets of many shapes: short and long numbers, wide and narrow exponents, correlated
// lines, isotropic and degenerate sets (equal variances, zero covariance, one repeated
// point), magnitudes at the edge of overflow, and a few large sets for the two-thread paths.
std::string GeneratedDataSet(int index) {
    std::mt19937_64 random(static_cast<std::uint64_t>(index) * 7919 + 1);
    std::string text;
    const auto line = [&text](const std::string& x, const std::string& y) {
        text += x + " " + y + "\n";
    };
    const int shape = index % 8;
    const int count = index % 50 == 49 ? 20000 + index * 10 : 1 + static_cast<int>(random() % 60);
    // One random draw per statement: the order of evaluation of arguments and operands
    // differs between compilers, the data sets must not.
    const auto number = [&random](int digits, int range) {
        return RandomNumber(random, digits, range);
    };
    const auto scaled = [&random, &number](const char* exponentSign, unsigned low,
                                           unsigned spread) {
        std::string text = number(17, 0);
        return text + "e" + exponentSign + std::to_string(low + random() % spread);
    };
    for (int i = 0; i < count; ++i) {
        std::string x, y;
        switch (shape) {
            case 0:  // short numbers
                x = number(1 + static_cast<int>(random() % 4), 0);
                y = number(1 + static_cast<int>(random() % 4), 0);
                break;
            case 1:  // long numbers, wide exponents
                x = number(19, 30);
                y = number(19, 30);
                break;
            case 2:  // near a line
                x = number(6, 0);
                y = x + std::to_string(random() % 10);
                break;
            case 3: {  // isotropic: the corners of squares about the origin
                const std::string r = std::to_string(1 + random() % 9);
                line(r, "0");
                line("-" + r, "0");
                line("0", r);
                x = "0";
                y = "-" + r;
                break;
            }
            case 4:  // one point repeated
                x = "2.5";
                y = "-1.25";
                break;
            case 5:  // near the largest magnitudes that still compute, and past them
                x = scaled("", 150, 10);
                y = number(17, 0);
                break;
            case 6:  // tiny values: subnormal products
                x = scaled("-", 150, 170);
                y = scaled("-", 150, 170);
                break;
            default:  // ties in the last printed digit
                x = std::to_string(random() % 1000) + ".0005";
                y = std::to_string(random() % 1000) + ".0015";
                break;
        }
        line(x, y);
    }
    return text;
}

}  // namespace
}  // namespace morvik

int main(int argc, char** argv) {
    using namespace morvik;
    if (argc == 3 && std::string_view(argv[1]) == "--generated") {
        const int count = std::atoi(argv[2]);
        for (int i = 0; i < count; ++i) {
            const std::string name = "generated " + std::to_string(i);
            std::printf("== %s\n", name.c_str());
            TVectors vectors;
            const ReadResult result = ParseData(GeneratedDataSet(i), vectors);
            if (result.Outcome != ReadOutcome::Ok) {
                std::printf("read error at vector %u\n", result.FailedVector);
                continue;
            }
            PrintSteps(name, vectors);
        }
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: print_step_reports FILE... | --generated N\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::printf("== %s\n", argv[i]);
        TVectors vectors;
        const ReadResult result = ReadDataFile(argv[i], vectors);
        if (result.Outcome != ReadOutcome::Ok) {
            std::printf("read error %d at vector %u\n", static_cast<int>(result.Outcome),
                        result.FailedVector);
            continue;
        }
        PrintSteps(argv[i], vectors);
    }
    return 0;
}
