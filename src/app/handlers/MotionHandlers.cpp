/*
 * Joins the motor controls and telemetry labels of the control page to the rover model. Clicks and
 * slider moves become calls on the rover, while its signals decide which buttons lie in front and
 * which values the labels show. Samples wait in UnshownValues until the pacer's next frame, when
 * ShowValues writes them out and empties the slots.
 */
#include "app/handlers/MotionHandlers.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <utility>

#include "app/widgets/FramePacer.h"
#include "app/window/FormWidgets.h"
#include "station/GroundStation.h"

TMotionHandlers::TMotionHandlers(const TFormContext& context, const TControlPageWidgets& control)
    : C(context), Control(control) {
    const TControlPageWidgets& w = Control;
    using H = TMotionHandlers;
    for (QPushButton* start : {w.PositionStartBtn, w.VelocityStartBtn}) {
        connect(start, &QPushButton::clicked, this, &H::PositionStartBtnClick);
    }
    for (QPushButton* stop : {w.PositionStopBtn, w.VelocityStopBtn}) {
        connect(stop, &QPushButton::clicked, this, &H::PositionStopBtnClick);
    }
    connect(w.ResetPositionBtn, &QPushButton::clicked, this, &H::ResetPositionBtnClick);
    connect(w.VelocityTrackBar, &QSlider::valueChanged, this, &H::VelocityTrackBarChange);
    TRoverModel& rover = C.Station.Rover;
    connect(&rover, &TRoverModel::MotorsStopped, this, [this] { ShowMotorsRunning(false); });
    connect(&rover, &TRoverModel::MotorsReported, this, &H::ShowMotorsRunning);

    // The labels show the last value received, whether or not an acquisition runs; they change
    // once per frame, not once per packet.
    TFramePacer* pacer = TFramePacer::Of(C.Window);
    connect(&C.Station.Rover, &TRoverModel::MotionSampleReceived, this,
            [this, pacer](TMotionQuantity quantity, int16_t value) {
                // A later sample of the same quantity overwrites one still waiting: if 10, 12 and
                // 15 arrive within one frame, only 15 is shown.
                UnshownValues[size_t(quantity)] = value;
                pacer->RequestFrame();
            });
    connect(pacer, &TFramePacer::FrameDue, this, &H::ShowValues);
    connect(&C.Station.Rover, &TRoverModel::TelemetryForgotten, this, [this, pacer] {
        // Zeros replace waiting samples too, so all four labels read 0 at the next frame unless
        // newer samples come first.
        UnshownValues.fill(int16_t(0));
        pacer->RequestFrame();
    });
}

void TMotionHandlers::ShowValues() {
    const TControlPageWidgets& w = Control;
    // The order must match the numbering of TMotionQuantity, which indexes UnshownValues.
    QLabel* const labels[4] = {w.RefVelocityLabel, w.VelocityLabel, w.RefPositionLabel,
                               w.PositionLabel};
    for (size_t i = 0; i < UnshownValues.size(); ++i) {
        // Taking the value empties its slot, so a label without news is left alone; a received 0
        // still counts as a value.
        if (const std::optional<int16_t> value = std::exchange(UnshownValues[i], {})) {
            labels[i]->setText(QString::number(*value));
        }
    }
}

void TMotionHandlers::PositionStartBtnClick() {
    // The reset request goes out before the motors start.
    ResetPositionBtnClick();
    ShowMotorsRunning(true);
    C.Station.Rover.StartMotors();
}

void TMotionHandlers::PositionStopBtnClick() {
    C.Station.Rover.StopMotors();
}

// The Stop buttons in front while the motors run, the Start buttons otherwise.
void TMotionHandlers::ShowMotorsRunning(bool on) {
    const TControlPageWidgets& w = Control;
    (on ? w.PositionStopBtn : w.PositionStartBtn)->raise();
    (on ? w.VelocityStopBtn : w.VelocityStartBtn)->raise();
}

// A new width repeats the current motor state; it never starts or stops the motors.
void TMotionHandlers::VelocityTrackBarChange() {
    TRoverModel& rover = C.Station.Rover;
    const int position = Control.VelocityTrackBar->value();
    // A position equal to the rover's width sends nothing. With a width of 40, a move to 55 passes
    // this test, stores 55, updates the label and sends the motors' current state.
    if (position == rover.PulseWidth()) {
        return;
    }
    rover.SetPulseWidth(position);
    Control.PWMLabel->setText(QString::number(position));
    rover.SendMotors(rover.MotorsOn());
}

void TMotionHandlers::ResetPositionBtnClick() {
    // Without a detected rover the reset is skipped, but a Start click that came through here
    // still carries on.
    if (C.Station.Supervisor.RoverDetected()) {
        C.Station.Rover.SendResetPosition();
    }
}
