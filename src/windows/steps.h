#pragma once
// The six steps of an analysis, one row each: what the window shows for a step and which
// computation runs it. The sequencer and the chart operations take everything that differs
// between steps from here, so a new step is a new enumerator, its row and its computation.

#include <array>
#include <cstdint>

class TForm1;

namespace morvik {

// The steps in the order the user walks them; the value is the step number less one.
enum class AnalysisStep : std::uint8_t {
    ReadDataSet,
    SubtractMean,
    CovarianceMatrix,
    Eigenvectors,
    PrincipalComponent,
    NewDataSet,
};

inline constexpr AnalysisStep kFirstStep = AnalysisStep::ReadDataSet;
inline constexpr AnalysisStep kLastStep = AnalysisStep::NewDataSet;

// Zero-based position, for indexing per-step arrays.
constexpr int StepIndex(AnalysisStep step) {
    return static_cast<int>(step);
}
inline constexpr int kStepCount = StepIndex(kLastStep) + 1;

// The number the user sees, 1..kStepCount.
constexpr int StepNumber(AnalysisStep step) {
    return StepIndex(step) + 1;
}
// Callers check for kLastStep and kFirstStep first.
constexpr AnalysisStep NextStep(AnalysisStep step) {
    return static_cast<AnalysisStep>(StepIndex(step) + 1);
}
constexpr AnalysisStep PreviousStep(AnalysisStep step) {
    return static_cast<AnalysisStep>(StepIndex(step) - 1);
}

// What a step shows in the help box instead of the four help lines, if anything.
enum class HelpPicture : std::uint8_t { None, CovarianceFormulas, EigenvectorFormulas };

// The chart series active while a step is shown: Series1 the data points, Series2 the
// principal component line, Series3 the projection points, Series4 the projection lines.
struct ShownSeries {
    bool Series1 = false;
    bool Series2 = false;
    bool Series3 = false;
    bool Series4 = false;
};

struct StepRow {
    AnalysisStep Id = kFirstStep;
    const char* Name = nullptr;               // lblStepName
    std::array<const char*, 4> HelpLines{};   // lblHelpLine1..4, when there is no picture
    HelpPicture Picture = HelpPicture::None;  // hides the help lines, which keep their text
    bool (TForm1::*Computation)() = nullptr;  // true when the step succeeded
    ShownSeries Series;                       // set on entering the step, before it computes
    bool ClearsEarlierResults = false;        // entering empties Series2..4 before anything
    bool ResultDecidesNext = false;           // "Next  >" afterwards: enabled by the result
    const char* ProcessCaption = nullptr;     // lblProcessInfo while the step computes
};

using StepRows = std::array<StepRow, kStepCount>;

// The rows in step order.
const StepRows& StepTable();

inline const StepRow& RowOf(AnalysisStep step) {
    return StepTable()[StepIndex(step)];
}

}  // namespace morvik
