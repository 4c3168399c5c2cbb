// The step sequencer: shows the current step's row of the step table (number, name, help,
// button states, process label), runs its computation, and the fatal processing error.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <exception>
#include <new>

#include "analysis/numeric_error.h"
#include "chart/view/chart_widget.h"
#include "windows/form1.h"
#include "windows/report_memo.h"
#include "windows/steps.h"

namespace {

void SetCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    label->adjustSize();
}

// The help lines were laid out for a narrower face than the ones Linux has; a line that would
// run past the help box's frame is set a little tighter instead of being cut off.
void SetHelpCaption(QLabel* label, const QString& caption) {
    const int available = label->parentWidget()->width() - label->x() - 6;
    QFont font = label->font();
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    label->setFont(font);
    SetCaption(label, caption);
    for (int spacing = 99; label->width() > available && spacing >= 88; --spacing) {
        font.setLetterSpacing(QFont::PercentageSpacing, spacing);
        label->setFont(font);
        label->adjustSize();
    }
}

}  // namespace

void TForm1::FormCreate() {
    Shown = false;
    ClearData();
}

void TForm1::ResetSteps() {
    Step = morvik::kFirstStep;
    StepOk = false;
    Idle = true;
    SetCaption(lblSourceFile, QStringLiteral("no file"));
    auto& model = ChartModel();
    model.Series1.Clear();
    model.Series2.Clear();
    model.Series3.Clear();
    model.Series4.Clear();
    btnData->setFocus();
    memoCalcBox->ClearLines();
    ShowStepSeries();
    ShowStepHelp();
    ShowStepName();
    UpdateStepButtons();
    ShowProcessInfo();
}

void TForm1::ShowStepName() {
    SetCaption(lblStepNumber, QString::number(morvik::StepNumber(Step)));
    SetCaption(lblStepName, QString::fromLatin1(morvik::RowOf(Step).Name));
}

// A step with a picture hides the help lines and leaves their captions as they were.
void TForm1::ShowStepHelp() {
    const morvik::StepRow& row = morvik::RowOf(Step);
    const bool picture = row.Picture != morvik::HelpPicture::None;
    QLabel* lines[] = {lblHelpLine1, lblHelpLine2, lblHelpLine3, lblHelpLine4};
    for (QLabel* line : lines) line->setVisible(!picture);
    imgHelpStep3->setVisible(row.Picture == morvik::HelpPicture::CovarianceFormulas);
    imgHelpStep4->setVisible(row.Picture == morvik::HelpPicture::EigenvectorFormulas);
    if (picture) return;
    for (int i = 0; i < 4; ++i) SetHelpCaption(lines[i], QString::fromLatin1(row.HelpLines[i]));
}

void TForm1::UpdateStepButtons() {
    btnBack->setEnabled(Step != morvik::kFirstStep);
    btnNext->setEnabled(Step != morvik::kLastStep && Data.Loaded);
}

void TForm1::UpdateNextAfterStep() {
    if (morvik::RowOf(Step).ResultDecidesNext) btnNext->setEnabled(StepOk);
}

// The report is hidden while a step computes. Had it the focus, the focus would move on to the
// next control (the report's "Save...") for good; instead the window holds no focus meanwhile
// and the report takes it back when it is shown again, unless the focus went elsewhere.
void TForm1::ShowProcessInfo() {
    SetCaption(lblProcessInfo, QString::fromLatin1(morvik::RowOf(Step).ProcessCaption));
    lblProcessInfo->setVisible(!Idle);
    const bool showReport = !lblProcessInfo->isVisibleTo(this);
    if (!showReport && focusWidget() == memoCalcBox) {
        memoTakesFocusBack_ = true;
        memoCalcBox->clearFocus();
    }
    memoCalcBox->setVisible(showReport);
    if (showReport && memoTakesFocusBack_) {
        memoTakesFocusBack_ = false;
        if (focusWidget() == nullptr) memoCalcBox->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::RunStep() {
    UpdateStepButtons();
    ShowStepName();
    ShowStepHelp();
    ShowStepSeries();
    Idle = false;
    ShowProcessInfo();
    repaint();
    StepOk = RunStepComputation();
    Idle = true;
    ShowProcessInfo();
    UpdateNextAfterStep();
}

// Runs the current step's computation. Values too large to compute with (an overflow in a
// sum or a square) and exhausted memory leave the computation as exceptions; they are
// reported here so that the window stays usable, and the step counts as failed: "Next  >"
// is disabled, as there are no results to go on with.
bool TForm1::RunStepComputation() {
    QString problem;
    try {
        const bool ok = (this->*morvik::RowOf(Step).Computation)();
        PlacePendingPoints();
        return ok;
    } catch (const morvik::NumericError&) {
        problem = QStringLiteral(
            "A result would exceed the largest number the program can hold (about 1.8E308): "
            "the values are too large to compute with, or so close to zero that dividing by "
            "them is impossible.");
    } catch (const std::bad_alloc&) {
        problem = QStringLiteral("There is not enough memory to complete this step.");
    }
    ShowNothingOfFailedStep();
    Idle = true;
    ShowProcessInfo();
    // Disabled once the report is back, so that a focused "Next  >" hands the focus to it.
    btnNext->setEnabled(false);
    QMessageBox::critical(this, windowTitle(),
                          QStringLiteral("Step %1 \"%2\" could not be completed.\n\n%3")
                              .arg(morvik::StepNumber(Step))
                              .arg(lblStepName->text(), problem));
    return false;
}

// A failed step may have written part of its report and drawn part of its points: the report
// is emptied and the chart shows nothing, so that the two never disagree. The points of
// Series1 are only hidden: steps 3 and 4, run again by "<  Back", show them as step 2 left
// them; the series of step 5 and 6 are rebuilt whenever those steps run.
void TForm1::ShowNothingOfFailedStep() {
    memoCalcBox->ClearLines();
    auto& model = ChartModel();
    model.Series1.SetActive(false);
    model.Series2.Clear();
    model.Series3.Clear();
    model.Series4.Clear();
}

void TForm1::ClearData() {
    FileName.clear();
    Data.Vectors.Clear();
    Data.ZeroMeanVectors.Clear();
    Data.Count = 0;
    Data.Loaded = false;
}

void TForm1::ProcessingError(const QString& Msg) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                    QStringLiteral("Processing error:\n") + Msg +
                        QStringLiteral("\n\nApplication will be closed."),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ProcessingErrorBox"));
    box.setTextFormat(Qt::PlainText);  // the message may name a file
    box.exec();
    // The end takes effect once control is back in the event loop.
    endRequested_ = true;
    QCoreApplication::quit();
}

void TForm1::btnNextClick() {
    if (Step == morvik::kLastStep) return;
    Step = morvik::NextStep(Step);
    RunStep();
}

void TForm1::btnBackClick() {
    if (Step == morvik::kFirstStep) return;
    Step = morvik::PreviousStep(Step);
    RunStep();
}

QStringList TForm1::ReportLines() const {
    return memoCalcBox->Lines();
}
