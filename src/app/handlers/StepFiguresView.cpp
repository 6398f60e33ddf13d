/*
 * Three station signals drive the two boxes: a completed capture writes its figures, a reported
 * control mode decides which box may keep them, and cleared charts reset both. SaysNotStepped
 * carries over between mode reports, so repeating a report does not wipe the figures.
 */
#include "app/handlers/StepFiguresView.h"

#include <QLabel>

#include "app/window/FormWidgets.h"
#include "station/GroundStation.h"

namespace {
const QString NoCaptureYet = QStringLiteral("No capture yet");
}  // namespace

TStepFiguresView::TStepFiguresView(const TFormContext& context, const TControlPageWidgets& control)
    : Boxes{control.VelocityStepLabel, control.PositionStepLabel} {
    connect(
        &context.Station.Acquisition, &TAcquisition::CaptureCompleted, this,
        [this](const TCapture& capture) {
            Box(capture.Graph)->setText(QString::fromStdString(StepResponseText(capture.Figures)));
        });
    connect(&context.Station.Rover, &TRoverModel::ControlModeReported, this,
            &TStepFiguresView::ShowControlMode);
    connect(&context.Station.Acquisition, &TAcquisition::ChartsCleared, this,
            &TStepFiguresView::ShowNoCapture);
}

// As at the start: no capture, no control mode known.
void TStepFiguresView::ShowNoCapture() {
    for (QLabel* box : Boxes) {
        box->setText(NoCaptureYet);
    }
    SaysNotStepped = {};
}

// The stepped graph's box keeps its figures, or waits for a capture.
void TStepFiguresView::ShowControlMode(int mode) {
    for (const TMotionGraph graph : {TMotionGraph::Velocity, TMotionGraph::Position}) {
        const bool stepped = SteppedGraph(mode) == graph;
        if (!stepped) {
            Box(graph)->setText(QString::fromStdString(NotSteppedText(mode, graph)));
        } else if (SaysNotStepped[size_t(graph)]) {
            // This box's figures were overwritten when another mode was reported, so it starts
            // afresh: stepping velocity, then position, then velocity again ends here for the
            // velocity box.
            Box(graph)->setText(NoCaptureYet);
        }
        // Written after the test above, which needs the previous report's value.
        SaysNotStepped[size_t(graph)] = !stepped;
    }
}
