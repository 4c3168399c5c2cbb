// The six step computations: each rebuilds its report and its series from the stored data.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <array>
#include <optional>
#include <span>

#include "analysis/animation_timing.h"
#include "analysis/data_reader.h"
#include "analysis/projection.h"
#include "analysis/projection_animation.h"
#include "analysis/rotation_animation.h"
#include "analysis/step_reports.h"
#include "chart/view/chart_widget.h"
#include "windows/form1.h"
#include "windows/pause.h"
#include "windows/printable_name.h"
#include "windows/report_memo.h"
#include "windows/system_path.h"

namespace {

// Replaces the whole report with lines.
void ShowReport(morvik::ReportMemo* memo, const std::vector<std::string>& lines) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) shown.append(QString::fromStdString(line));
    memo->ClearLines();
    memo->AppendLines(shown);
}

// "Can not open file", and why when the name itself is the cause.
QString CannotOpenMessage(const QString& fileName) {
    QString message = QStringLiteral("File read error. Can not open file: ") +
                      morvik::PrintableName(QDir::toNativeSeparators(fileName));
    if (morvik::HasUndecodableName(fileName))
        message += QStringLiteral(
            " The name is not valid UTF-8 (its bytes shown as \uFFFD), "
            "and no single file in the folder matches it.");
    return message;
}

// Tells series of the values a frame wrote into it, with their bounds when the frame knows
// those of all of them: the automatic axes then need no pass of their own over the points.
void ValuesWritten(morvik::chart::ChartSeries& series,
                   const std::optional<morvik::RunningBounds>& bounds) {
    if (bounds)
        series.ValuesChanged(*bounds);
    else
        series.ValuesChanged();
}

}  // namespace

bool TForm1::ReadDataSet() {
    auto& series1 = ChartModel().Series1;
    series1.Clear();
    const std::string shownName =
        morvik::PrintableName(QFileInfo(FileName).fileName()).toStdString();
    const std::string separator = QLocale().decimalPoint().toStdString();
    // The file's name alone while it is read (and when reading fails).
    ShowReport(memoCalcBox, morvik::ReadDataSetReport(shownName, Data.Vectors, 0, separator));

    morvik::chart::ReadingSurvey readingSurvey;
    std::optional<morvik::chart::PointsSurvey> survey;
    if (!Data.Loaded) {
        Data.Vectors.Clear();
        Data.Count = 0;
        // The reading tells the survey what Series1 needs to know of the vectors (their X
        // order and bounds), so that taking them as points is a single pass.
        // The reader takes UTF-8 paths everywhere (Qt's 8-bit file names are UTF-8 on Unix;
        // on Windows the reader opens the UTF-16 form).
        const morvik::ReadResult result =
            morvik::ReadDataFile(morvik::SystemPath(FileName), Data.Vectors, &readingSurvey);
        if (result.Outcome != morvik::ReadOutcome::Ok) {
            // Nothing that was read survives a fatal reading.
            Data.Vectors.Clear();
            switch (result.Outcome) {
                case morvik::ReadOutcome::CannotOpen:
                    ProcessingError(CannotOpenMessage(FileName));
                    break;
                case morvik::ReadOutcome::OutOfMemory:
                    ProcessingError(QStringLiteral("Not enough memory to store the data."));
                    break;
                case morvik::ReadOutcome::FileChanged:
                    ProcessingError(
                        QStringLiteral("File read error. The file changed while it was read."));
                    break;
                default:
                    ProcessingError(QStringLiteral("File read error. Error reading line: ") +
                                    QString::number(result.FailedVector));
                    break;
            }
            return false;
        }
        Data.Count = static_cast<std::uint32_t>(Data.Vectors.Size());
        Data.Loaded = Data.Count > 0;
        survey = readingSurvey.Result();
    }

    // List and plot the vectors, whether just read or already in memory.
    series1.AddPoints({Data.Vectors.begin(), Data.Count}, survey ? &*survey : nullptr);
    SetPointSize(morvik::chart::MarkerSizeFor(Data.Count));
    if (Data.Count > 0) FitAxes();
    ShowReport(memoCalcBox,
               morvik::ReadDataSetReport(shownName, Data.Vectors, Data.Count, separator));
    return Data.Count > 0;
}

bool TForm1::SubtractMean() {
    if (!Data.ZeroMeanVectors.TryAllocate(Data.Count)) {
        ProcessingError(QStringLiteral("Not enough memory to store the data."));
        return false;
    }
    auto& series1 = ChartModel().Series1;
    series1.Clear();
    const morvik::DimensionMeans means =
        morvik::SubtractMeans(Data.Vectors, Data.Count, Data.ZeroMeanVectors);
    series1.AddPoints({Data.ZeroMeanVectors.begin(), Data.Count});
    ShowReport(memoCalcBox, morvik::SubtractMeanReport(means, Data.ZeroMeanVectors, Data.Count));
    FitAxes();
    return true;
}

bool TForm1::ComputeCovariance() {
    CovMatrix = morvik::ComputeCovarianceMatrix(Data.ZeroMeanVectors, Data.Count);
    ShowReport(memoCalcBox, morvik::CovarianceReport(CovMatrix));
    return true;
}

bool TForm1::ComputeEigenvectors() {
    const morvik::EigenAnalysis analysis = morvik::AnalyseEigenvectors(CovMatrix);
    PCVector = analysis.PCVector;
    ShowReport(memoCalcBox, morvik::EigenvectorsReport(analysis));
    return analysis.Succeeded();
}

bool TForm1::ShowPrincipalComponent() {
    ShowProjections();
    morvik::Pause(morvik::kProjectionLinesShownMs);
    auto& model = ChartModel();
    model.Series4.SetActive(false);
    MoveDataToProjection();
    // The data points now cover the projection points: hidden, and restored (unseen while
    // inactive) for a later run of this step.
    model.Series1.SetActive(false);
    model.Series1.Clear();
    model.Series1.AddPoints({Data.ZeroMeanVectors.begin(), Data.Count});
    return true;
}

void TForm1::ShowProjections() {
    auto& model = ChartModel();
    model.Series2.Clear();
    model.Series3.Clear();
    model.Series4.Clear();
    chrtGraph->repaint();

    ShowReport(memoCalcBox,
               morvik::PrincipalComponentReport(PCVector, Data.ZeroMeanVectors, Data.Count));

    // Each vector's projection line, from the vector to its projection point.
    const auto projection = [this](std::size_t i) {
        return morvik::ProjectionPoint(PCVector,
                                       morvik::NewValue(PCVector, Data.ZeroMeanVectors[i]));
    };
    model.Series4.AddArrows(
        Data.Count, [&](std::size_t first, std::size_t n, const std::array<double*, 4>& out) {
            for (std::size_t k = 0; k < n; ++k) {
                const morvik::DataVector z = Data.ZeroMeanVectors[first + k];
                const morvik::DataVector p = projection(first + k);
                out[0][k] = z.X;
                out[1][k] = z.Y;
                out[2][k] = p.X;
                out[3][k] = p.Y;
            }
        });
    model.Series3.AddXYs(Data.Count,
                         [&](std::size_t first, std::size_t n, const std::array<double*, 2>& out) {
                             for (std::size_t k = 0; k < n; ++k) {
                                 const morvik::DataVector p = projection(first + k);
                                 out[0][k] = p.X;
                                 out[1][k] = p.Y;
                             }
                         });
    FitAxes();
    DrawPrincipalComponent();
    chrtGraph->repaint();
}

void TForm1::MoveDataToProjection() {
    auto& series1 = ChartModel().Series1;
    const std::span<double> xs = series1.WritableXValues();
    const std::span<double> ys = series1.WritableYValues();
    const morvik::ProjectionAnimation animation(PCVector,
                                                {Data.ZeroMeanVectors.begin(), Data.Count}, xs, ys);
    for (int frame = 1; frame <= animation.Frames(); ++frame) {
        // The chart plans the markers from the positions as the frame writes them.
        chrtGraph->WriteFrame(series1, animation.Frame(frame));
        chrtGraph->repaint();
        morvik::Pause(morvik::kProjectionTiming.pauseMs);
    }
}

bool TForm1::DeriveNewDataSet() {
    auto& model = ChartModel();
    ShowReport(memoCalcBox, morvik::NewDataSetReport(PCVector, Data.ZeroMeanVectors, Data.Count));
    model.BottomAxis.SetAutomatic(true);
    model.LeftAxis.SetAutomatic(true);
    TurnOntoXAxis();
    model.Series2.Clear();
    model.Series2.AddXY(model.BottomAxis.Minimum(), 0.0);
    model.Series2.AddXY(model.BottomAxis.Maximum(), 0.0);
    return true;
}

void TForm1::TurnOntoXAxis() {
    auto& series3 = ChartModel().Series3;
    // Point j of the projection series takes the new value of vector j.
    const std::span<double> xs = series3.WritableXValues();
    const std::span<double> ys = series3.WritableYValues();
    morvik::RotationAnimation animation(PCVector, {Data.ZeroMeanVectors.begin(), Data.Count}, xs,
                                        ys);
    for (unsigned frame = 0; frame < animation.Frames(); ++frame) {
        ValuesWritten(series3, animation.WriteNextFrame());
        DrawPrincipalComponent();
        chrtGraph->repaint();
        morvik::Pause(morvik::kRotationFramePauseMs);
    }
    ValuesWritten(series3, animation.WriteFinalPositions());
}
