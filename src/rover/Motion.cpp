// Motion commands (motors, pulse width, position reset) and the motion telemetry: the four
// value labels and, during an acquisition, the velocity and position graphs.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/Controls.h"
#include "app/DorvikInterfaceForm.h"
#include "graph/MyGraph.h"
#include "protocol/Packet.h"

namespace {

constexpr uint8_t ResetPositionLetter = 'b';

// The trigger choice of the acquisition box.
constexpr int TriggerAuto = 0;
constexpr int TriggerRoll = 1;

}  // namespace

// Shared by the Start buttons of the velocity and position views.
void TDorvikInterfaceForm::PositionStartBtnClick() {
    ResetPositionBtnClick();
    PositionStopBtn->raise();
    VelocityStopBtn->raise();
    PWMCheckBox->setChecked(true);  // sends the motor packet when the box really changes
    SendPacket(Code(PacketCommand::PwmSetPulseWidth), 3, PulseWidth & 0xFF, PulseWidth / 256);
}

// Shared by the Stop buttons of the velocity and position views.
void TDorvikInterfaceForm::PositionStopBtnClick() {
    PositionStartBtn->raise();
    VelocityStartBtn->raise();
    PWMCheckBox->setChecked(false);
    SendPacket(Code(PacketCommand::PwmSetPulseWidth), 0, PulseWidth & 0xFF, PulseWidth / 256);
}

// A new width repeats the current motor state; it never starts or stops the motors.
void TDorvikInterfaceForm::VelocityTrackBarChange() {
    const int position = VelocityTrackBar->value();
    if (position == PulseWidth) {
        return;
    }
    PulseWidth = position;
    PWMLabel->setText(QString::number(PulseWidth));
    SendPacket(Code(PacketCommand::PwmSetPulseWidth), PWMCheckBox->isChecked() ? 3 : 0,
               PulseWidth & 0xFF, PulseWidth / 256);
}

void TDorvikInterfaceForm::ResetPositionBtnClick() {
    if (RoverDetected) {
        SendPacket(Code(PacketCommand::ControllerCoefficient), ResetPositionLetter, 0, 0);
    }
}

// The rover sends each sample's reference value before its actual value; the pair shares
// one ring entry, and the actual value advances the ring and draws.
void TDorvikInterfaceForm::HandleMotionTelemetry() {
    const Packet sample{Rx.RxCommand, Rx.RxParameter1, Rx.RxParameter2, Rx.RxParameter3,
                        Rx.RxChecksum};
    const bool velocity = sample.Command == Code(PacketCommand::VelocityData);
    if ((!velocity && sample.Command != Code(PacketCommand::PositionData)) ||
        sample.Parameter1 > 1) {
        return;
    }
    const bool reference = sample.Parameter1 == 0;
    const int16_t value = sample.Value();
    int16_t& last = velocity ? (reference ? LastRefVelocity : LastVelocity)
                             : (reference ? LastRefPosition : LastPosition);
    QLabel* label = velocity ? (reference ? RefVelocityLabel : VelocityLabel)
                             : (reference ? RefPositionLabel : PositionLabel);
    last = value;
    label->setText(QString::number(value));

    if (!SynchronousMode) {
        return;
    }
    TMyGraph& graph = velocity ? *VelocityGraph : *PositionGraph;
    const bool grid = (velocity ? VelocityGridCheckBox : PositionGridCheckBox)->isChecked();
    const int trigger = TriggerRadioGroup->ItemIndex();
    if (reference) {
        graph.PutTrace1Sample(value);
        if (trigger == TriggerAuto) {
            graph.UpdateTrigger();
        }
    } else {
        graph.PutTrace2Sample(value);
        if (trigger == TriggerRoll) {
            graph.RollFrame(grid);
        } else {
            graph.ShowTriggeredFrame(grid);
        }
    }
}
