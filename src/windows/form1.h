#pragma once
// The main window: the step sequencer, the step computations, the chart operations and the
// window's own commands. The arithmetic lives in analysis/, the drawing in chart/.

#include <QString>
#include <QWidget>

#include "analysis/eigen.h"
#include "analysis/mean_covariance.h"
#include "analysis/vectors.h"
#include "windows/steps.h"

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class TForm2;

namespace morvik {
class ReportMemo;
namespace chart {
class ChartWidget;
class ChartModel;
}  // namespace chart
}  // namespace morvik

// TForm1: the main window, owning the analysis state and running the six steps.
class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The About window shown by "About..." (created after the main window).
    void SetAboutWindow(QWidget* aboutWindow) { aboutWindow_ = aboutWindow; }

    // What a confirmed open dialog does: forget the data, return to step 1 and read path.
    void OpenFile(const QString& path);

    // Read-only views of the analysis state, for tests and benchmarks.
    morvik::AnalysisStep CurrentStep() const { return Step; }
    bool LastStepSucceeded() const { return StepOk; }
    const morvik::TData& DataSet() const { return Data; }
    const morvik::CovarianceMatrix& Covariance() const { return CovMatrix; }
    morvik::Eigenvector PrincipalComponent() const { return PCVector; }
    bool EndRequested() const { return endRequested_; }
    QStringList ReportLines() const;
    morvik::chart::ChartWidget* Chart() const { return chrtGraph; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // Enter and Return press the focused button

  private slots:
    void btnDataClick();                  // "Open file...": the open dialog, then OpenFile
    void btnNextClick();                  // "Next  >": the next step
    void btnBackClick();                  // "<  Back": the step before
    void btnSaveCalcClick();              // the report's "Save...": the report as text
    void btnSaveGraphClick();             // the chart's "Save...": the chart as a bitmap
    void btnAboutClick();                 // "About...": the About window
    void chbxShowProjectionLinesClick();  // the hidden check box: shows or hides Series4
    void chrtGraphResize();               // keeps the chart square

  private:
    friend const morvik::StepRows& morvik::StepTable();  // its rows name the computations

    void CreateControls();
    void FormCreate();             // the state when the window is created
    void FormShow();               // the first showing: step 1
    void FormConstrainedResize();  // the width follows the square chart

    // Sequencer.
    void ResetSteps();               // back to step 1 with empty report and series
    void ShowStepName();             // the step's number and name
    void ShowStepHelp();             // the step's help lines or formula picture
    void UpdateStepButtons();        // "<  Back" and "Next  >" before a step runs
    void UpdateNextAfterStep();      // "Next  >" after a step whose result decides it
    void ShowProcessInfo();          // the process label in place of the report while busy
    void RunStep();                  // shows the step and runs its computation
    bool RunStepComputation();       // the current step's computation, its failures reported
    void ShowNothingOfFailedStep();  // empties what a failed step may have half shown
    void ClearData();                // forgets the data set and the file name
    void ProcessingError(const QString& Msg);  // the fatal error dialog, then the end

    // Step computations.
    bool ReadDataSet();             // step 1: reads and lists the vectors
    bool SubtractMean();            // step 2: the zero-mean vectors
    bool ComputeCovariance();       // step 3: the covariance matrix
    bool ComputeEigenvectors();     // step 4: eigenvalues, eigenvectors, PCVector
    bool ShowPrincipalComponent();  // step 5: the projections shown, then the animation
    void ShowProjections();         // step 5's report, line, projection points and lines
    void MoveDataToProjection();    // step 5's animation of the points onto their projections
    bool DeriveNewDataSet();        // step 6: the points turned onto the X axis
    void TurnOntoXAxis();           // step 6's animation, ending with the points on the X axis

    // Chart operations.
    void ShowStepSeries();          // which series the current step shows
    void SetPointSize(int size);    // marker size of the data and projection points
    void FitAxes();                 // both axes to one range around the shown points
    void DrawPrincipalComponent();  // Series2 along PCVector
    void PlacePendingPoints();      // points added out of X order take their places
    morvik::chart::ChartModel& ChartModel();

    // Analysis state.
    morvik::AnalysisStep Step{};         // the current step (the first at creation)
    bool Idle = false;                   // no step computation is running
    bool StepOk = false;                 // the last step computation succeeded
    bool Shown = false;                  // the window has been shown once
    QString FileName;                    // the data file's path
    morvik::TData Data;                  // the data set: vectors as read and less their means
    morvik::CovarianceMatrix CovMatrix;  // the covariance matrix (step 3)
    morvik::Eigenvector PCVector;        // the principal component (step 4)

    // Controls.
    QLabel* lblStep = nullptr;                  // "Step"
    QLabel* lblStepNumber = nullptr;            // the step number
    QLabel* lblStepTotalSteps = nullptr;        // "/" and the number of steps
    QLabel* lblStepName = nullptr;              // the step's name
    QPushButton* btnBack = nullptr;             // "<  Back": the step before
    QPushButton* btnNext = nullptr;             // "Next  >": the step after
    QPushButton* btnData = nullptr;             // "Open file...": the open dialog
    QLabel* lblSourceFile = nullptr;            // the data file's name
    QGroupBox* gbxHelpBox = nullptr;            // the step's help
    QLabel* lblHelpLine1 = nullptr;             // help text, line 1
    QLabel* lblHelpLine2 = nullptr;             // help text, line 2
    QLabel* lblHelpLine3 = nullptr;             // help text, line 3
    QLabel* lblHelpLine4 = nullptr;             // help text, line 4
    QLabel* imgHelpStep3 = nullptr;             // step 3's formula picture
    QLabel* imgHelpStep4 = nullptr;             // step 4's formula picture
    QGroupBox* gbxCalcBox = nullptr;            // frames the report
    morvik::ReportMemo* memoCalcBox = nullptr;  // the calculation report
    QLabel* lblProcessInfo = nullptr;           // shown instead of the report while a step runs
    QPushButton* btnSaveCalc = nullptr;         // "Save...": the report as text
    QPushButton* btnAbout = nullptr;            // "About...": the About window
    morvik::chart::ChartWidget* chrtGraph = nullptr;  // the chart
    QPushButton* btnSaveGraph = nullptr;              // "Save...": the chart as a bitmap
    QCheckBox* chbxShowProjectionLines = nullptr;     // hidden, kept for its place in the tab order
    QFileDialog* dlgOpenData = nullptr;               // the open dialog for data files
    QFileDialog* dlgSaveCalcBox = nullptr;            // the save dialog for the report
    QFileDialog* dlgSaveGraph = nullptr;              // the save dialog for the chart

    QWidget* aboutWindow_ = nullptr;
    bool endRequested_ = false;
    bool layingOut_ = false;
    bool memoTakesFocusBack_ = false;  // the report had the focus when a step hid it
};
