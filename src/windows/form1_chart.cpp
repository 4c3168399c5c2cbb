// The chart operations the sequencer and the steps call.
#include "chart/view/chart_widget.h"
#include "windows/form1.h"
#include "windows/steps.h"

morvik::chart::ChartModel& TForm1::ChartModel() {
    return chrtGraph->Model();
}

void TForm1::ShowStepSeries() {
    const morvik::StepRow& row = morvik::RowOf(Step);
    auto& model = ChartModel();
    if (row.ClearsEarlierResults) {
        // Repainted before the flags change: the chart first shows the step left, less these.
        model.Series2.Clear();
        model.Series3.Clear();
        model.Series4.Clear();
        chrtGraph->repaint();
    }
    model.Series1.SetActive(row.Series.Series1);
    model.Series2.SetActive(row.Series.Series2);
    model.Series3.SetActive(row.Series.Series3);
    model.Series4.SetActive(row.Series.Series4);
}

void TForm1::SetPointSize(int size) {
    morvik::chart::SetPointSize(ChartModel(), size);
}

void TForm1::FitAxes() {
    morvik::chart::FitAxes(ChartModel());
}

void TForm1::DrawPrincipalComponent() {
    morvik::chart::DrawPrincipalComponent(ChartModel(), PCVector.x, PCVector.y);
}

// Points added out of X order take their places here, inside the step: running out of memory
// for it is then a failure of the step, reported like any other, instead of a blank chart.
void TForm1::PlacePendingPoints() {
    ChartModel().PlacePendingPoints();
}
