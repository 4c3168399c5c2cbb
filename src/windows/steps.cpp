// The step table.
#include "windows/steps.h"

#include "windows/form1.h"

namespace morvik {

namespace {

constexpr const char* kReading = "Reading data...";
constexpr const char* kCalculating = "Calculating...";

// Every enumerator has its row, at its own position. (Whether a row names its computation is
// not checked here: GCC cannot compare a member function pointer in a constant expression
// when built with UndefinedBehaviorSanitizer. A row without one fails every walk test.)
constexpr bool InStepOrder(const StepRows& rows) {
    for (int i = 0; i < kStepCount; ++i) {
        if (StepIndex(rows[i].Id) != i || rows[i].Name == nullptr ||
            rows[i].ProcessCaption == nullptr)
            return false;
    }
    return true;
}

}  // namespace

// A friend of TForm1: the rows name its private computations.
const StepRows& StepTable() {
    static constexpr StepRows kRows = {{
        {.Id = AnalysisStep::ReadDataSet,
         .Name = "Read data set",
         .HelpLines = {"- Open file with data vectors", "- Each data vector per line",
                       "- Dimensions separated by space/tab",
                       "- Graph: zoom with LMB, shift with RMB"},
         .Picture = HelpPicture::None,
         .Computation = &TForm1::ReadDataSet,
         .Series = {.Series1 = true, .Series2 = false, .Series3 = false, .Series4 = false},
         .ClearsEarlierResults = false,
         .ResultDecidesNext = true,  // only a file that gave vectors leads on
         .ProcessCaption = kReading},
        {.Id = AnalysisStep::SubtractMean,
         .Name = "Subtract the mean",
         .HelpLines = {"- Calculate mean for each dimension", "- Subtract the mean for each vector",
                       "- Get new data set with zero mean", ""},
         .Picture = HelpPicture::None,
         .Computation = &TForm1::SubtractMean,
         .Series = {.Series1 = true, .Series2 = false, .Series3 = false, .Series4 = false},
         .ClearsEarlierResults = false,
         .ResultDecidesNext = false,
         .ProcessCaption = kCalculating},
        {.Id = AnalysisStep::CovarianceMatrix,
         .Name = "Covariance matrix",
         .HelpLines = {},
         .Picture = HelpPicture::CovarianceFormulas,
         .Computation = &TForm1::ComputeCovariance,
         .Series = {.Series1 = true, .Series2 = false, .Series3 = false, .Series4 = false},
         .ClearsEarlierResults = false,
         .ResultDecidesNext = false,
         .ProcessCaption = kCalculating},
        {.Id = AnalysisStep::Eigenvectors,
         .Name = "Eigenvectors/eigenvalues",
         .HelpLines = {},
         .Picture = HelpPicture::EigenvectorFormulas,
         .Computation = &TForm1::ComputeEigenvectors,
         .Series = {.Series1 = true, .Series2 = false, .Series3 = false, .Series4 = false},
         .ClearsEarlierResults = false,
         .ResultDecidesNext = true,  // an eigenproblem without an eigenvector ends the walk
         .ProcessCaption = kCalculating},
        {.Id = AnalysisStep::PrincipalComponent,
         .Name = "Principal component",
         .HelpLines = {"Principal component is the eigenvector with",
                       "the highest eigenvalue. It is the most signifi-",
                       "cant relationship between the data dimensions.",
                       "Dimensionality reduction: see next step."},
         .Picture = HelpPicture::None,
         .Computation = &TForm1::ShowPrincipalComponent,
         .Series = {.Series1 = true, .Series2 = true, .Series3 = true, .Series4 = true},
         // The line and projections of an earlier run go before anything is drawn anew.
         .ClearsEarlierResults = true,
         .ResultDecidesNext = false,
         .ProcessCaption = kCalculating},
        {.Id = AnalysisStep::NewDataSet,
         .Name = "Deriving new data set",
         .HelpLines = {"- Multiply PC vector by data vectors", "- Data expressed in terms of PC",
                       "- Principal component becoms the X-axis",
                       "- For details see About reference"},
         .Picture = HelpPicture::None,
         .Computation = &TForm1::DeriveNewDataSet,
         .Series = {.Series1 = false, .Series2 = true, .Series3 = true, .Series4 = false},
         .ClearsEarlierResults = false,
         .ResultDecidesNext = false,
         .ProcessCaption = kCalculating},
    }};
    static_assert(InStepOrder(kRows), "one row per step, in step order");
    return kRows;
}

}  // namespace morvik
