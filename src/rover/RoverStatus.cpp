// The rover's status and setup: the reply handler that keeps the window in step with the
// rover, the setup handlers that change the rover's settings, and the control-mode pages.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/Controls.h"
#include "app/DorvikInterfaceForm.h"
#include "protocol/Packet.h"

namespace {

// Letters of the Special command's sub-commands.
constexpr uint8_t AutoModeLetter = 'a';
// Auto mode is reported under the Special command but set under ControllerCoefficient, with the
// same letter in both.
constexpr uint8_t ControlModeLetter = 'c';
constexpr uint8_t SemesterLetter = 'm';
constexpr uint8_t VersionLetter = 'v';
constexpr uint8_t RoverNumberLetter = 'z';

const QString TitlePrefix = QStringLiteral("D   rvik: ");

// Selects item `index` of a list, or no item when the list is shorter.
void SelectItem(QComboBox* list, int index) {
    list->setCurrentIndex(index < list->count() ? index : -1);
}

// Both ends count. The auto mode letter, 97, also travels under this command and falls outside the
// range, so it is not taken for a coefficient.
bool IsControllerReadBack(uint8_t p1) {
    return p1 >= 11 && p1 <= 16;
}

// Even codes only: 146 passes, 145 and 158 do not. That gives seven codes in the first range and
// six in the second; with the six controller codes they make up the nineteen coefficients.
bool IsReceiverReadBack(uint8_t p1) {
    return p1 % 2 == 0 && ((p1 >= 144 && p1 <= 156) || (p1 >= 160 && p1 <= 170));
}

}  // namespace

// Decodes the packet held in the Rx members, so they must still hold the reply when this is
// called. The command is matched first and parameter 1 within it, because the same number means
// different things under different commands: 11 is a coefficient under one and a frequency under
// another. An unmatched reply changes nothing.
void TDorvikInterfaceForm::HandleRoverReply() {
    const Packet reply{Rx.RxCommand, Rx.RxParameter1, Rx.RxParameter2, Rx.RxParameter3,
                       Rx.RxChecksum};
    const uint8_t p1 = reply.Parameter1;
    const uint8_t p2 = reply.Parameter2;
    const uint8_t p3 = reply.Parameter3;
    // Bit 7 (an acknowledge request) does not change what an answer means.
    switch (static_cast<PacketCommand>(reply.Command & ~RequestAckFlag)) {
        case PacketCommand::Special:
            switch (p1) {
                case AutoModeLetter:
                    AutoModeCheckBox->setChecked(p2 == 1);
                    break;
                case ControlModeLetter:
                    SelectItem(ControlModeComboBox, p2);
                    // Reads the mode from the list, so the list has to be set first. A mode beyond
                    // the list selects no item and leaves the front view as it was.
                    ShowControlModePanel();
                    break;
                case SemesterLetter:
                    SelectItem(SemesterComboBox, p2);
                    break;
                case VersionLetter:
                    VersionEdit->setText(QStringLiteral("%1.%2").arg(p2).arg(p3));
                    // The version reply is what opens the gate: until it arrives, most of the
                    // setup handlers below return without sending.
                    RoverDetected = true;
                    break;
                case RoverNumberLetter:
                    SelectItem(RoverNameComboBox, p2);
                    // A number the list does not know is shown as the number itself.
                    RoverName->setText(TitlePrefix + (p2 < RoverNameComboBox->count()
                                                          ? RoverNameComboBox->itemText(p2)
                                                          : QString::number(p2)));
                    break;
                default:
                    break;
            }
            break;
        case PacketCommand::CommsMode:
            // Both parameters are checked before anything changes, so a malformed reply touches
            // neither the status text nor the mode.
            if (p2 > 1 || (p1 != 1 && p1 != 2)) {
                break;
            }
            StatusPanels[2]->setText(p2 == 1 ? QStringLiteral("Packet mode: Synchronous")
                                             : QStringLiteral("Packet mode: Asynchronous"));
            // Parameter 1 = 2 only updates the status text. Just the report with 1 moves
            // SynchronousMode and the buttons that depend on it, which keeps start, stop and save
            // in step with each other.
            if (p1 == 1) {
                SynchronousMode = p2 == 1;
                AcquisitionStartBtn->setVisible(!SynchronousMode);
                AcquisitionStopBtn->setVisible(SynchronousMode);
                SaveAcquisitionBtn->setEnabled(!SynchronousMode);
            }
            break;
        case PacketCommand::PwmSetPulseWidth:
            if (p1 != 4 || p2 > 3) {
                break;
            }
            // Any of 1 to 3 counts as motors on, although the check box itself sends only 3 or 0.
            PWMCheckBox->setChecked(p2 != 0);
            // Only the stacking order changes here; whether the velocity buttons are visible is up
            // to ShowControlModePanel.
            if (p2 == 0) {
                PositionStartBtn->raise();
                VelocityStartBtn->raise();
            } else {
                PositionStopBtn->raise();
                VelocityStopBtn->raise();
            }
            break;
        case PacketCommand::ControllerCoefficient:
            if (IsControllerReadBack(p1)) {
                HandleCoefficientReadBack();
            }
            break;
        case PacketCommand::AtdSetMode:
            // Channel 0 speaks for both, since ATDModeComboBoxChange gives the two channels the
            // same mode. Bit 0 picks the item: mode 0 gives item 1, mode 1 gives item 2, and the
            // higher bits are ignored.
            if (p1 == 0) {
                ATDModeComboBox->setCurrentIndex((p2 & 1) + 1);
            }
            break;
        case PacketCommand::WaveMode:
            // A change is sent with parameter 1 = 2; the list follows only packets with 1.
            if (p1 == 1) {
                SelectItem(CommsModeComboBox, p2);
            }
            break;
        case PacketCommand::ReceiverCoefficient:
            if (IsReceiverReadBack(p1)) {
                HandleCoefficientReadBack();
            }
            break;
        case PacketCommand::ReceiverData:
            if (p1 == 11) {
                Frequency1 = reply.Value();
                Commsf1Label->setText(QString::number(Frequency1));
            } else if (p1 == 12) {
                Frequency2 = reply.Value();
                Commsf2Label->setText(QString::number(Frequency2));
            }
            break;
        default:
            break;
    }
}

// Brings the Control page's view for the chosen mode to the front without changing the tab
// the operator is looking at.
void TDorvikInterfaceForm::ShowControlModePanel() {
    const int page = PageControl->currentIndex();
    // Modes 1 and 2 share one group box and differ in what it shows: manual controls for 1, start
    // and stop buttons for 2. With no item selected (-1) the views stay as they are.
    switch (ControlModeComboBox->currentIndex()) {
        case 0:
            DefaultPanel->raise();
            break;
        case 1:
            VelocityGroupBox->raise();
            VelocityStartBtn->hide();
            VelocityStopBtn->hide();
            ManualVelocityGroupBox->show();
            break;
        case 2:
            VelocityGroupBox->raise();
            VelocityStartBtn->show();
            VelocityStopBtn->show();
            ManualVelocityGroupBox->hide();
            break;
        case 3:
            PositionGroupBox->raise();
            break;
        default:
            break;
    }
    PageControl->setCurrentIndex(page);
}

// Does not wait for RoverDetected. The width goes low byte first: 700 is sent as 188 and 2, since
// 2 * 256 + 188 = 700.
void TDorvikInterfaceForm::PWMCheckBoxClick() {
    SendPacket(Code(PacketCommand::PwmSetPulseWidth), PWMCheckBox->isChecked() ? 3 : 0,
               PulseWidth & 0xFF, PulseWidth / 256);
}

void TDorvikInterfaceForm::ControlModeComboBoxChange() {
    if (!RoverDetected) {
        return;
    }
    // The mode goes out before the Startup packet, so the rover receives them in that order. The
    // view changes at once, without waiting for the rover's reply.
    SendPacket(Code(PacketCommand::Special), ControlModeLetter, ControlModeComboBox->currentIndex(),
               0);
    ShowControlModePanel();
    SendPacket(Code(PacketCommand::Startup), 0, 0, 0);
}

void TDorvikInterfaceForm::AutoModeCheckBoxClick() {
    if (!RoverDetected) {
        return;
    }
    SendPacket(Code(PacketCommand::ControllerCoefficient), AutoModeLetter,
               AutoModeCheckBox->isChecked() ? 1 : 0, 0);
}

// Sent even before the rover has answered; the title follows only the rover's reply.
void TDorvikInterfaceForm::RoverNameComboBoxChange() {
    SendPacket(Code(PacketCommand::Special), RoverNumberLetter, RoverNameComboBox->currentIndex(),
               0);
    MessageComboBox->setCurrentIndex(0);
}

void TDorvikInterfaceForm::SpecialLabelDblClick() {
    // isHidden tells whether the box itself was hidden, not whether it can be seen now, so the
    // toggle does not depend on its parents being visible.
    RoverSetupGroupBox->setVisible(RoverSetupGroupBox->isHidden());
}

void TDorvikInterfaceForm::SemesterComboBoxChange() {
    if (!RoverDetected) {
        return;
    }
    SendPacket(Code(PacketCommand::Special), SemesterLetter, SemesterComboBox->currentIndex(), 0);
}

// Item 1 is converter mode 0 (calibrate), item 2 mode 1 (normal), for channel 0 then 1.
void TDorvikInterfaceForm::ATDModeComboBoxChange() {
    if (!RoverDetected) {
        return;
    }
    const int index = ATDModeComboBox->currentIndex();
    // Item 0 and an empty selection (-1) have no converter mode, and index - 1 would send a wrong
    // one.
    if (index != 1 && index != 2) {
        return;
    }
    for (int channel : {0, 1}) {
        SendPacket(Code(PacketCommand::AtdSetMode), channel, index - 1, 0);
    }
}

void TDorvikInterfaceForm::CommsModeComboBoxChange() {
    if (!RoverDetected) {
        return;
    }
    SendPacket(Code(PacketCommand::WaveMode), 2, CommsModeComboBox->currentIndex(), 0);
    // Message 0 follows the new mode, and the list is put back to item 0 to agree with what was
    // sent.
    SendPacket(Code(PacketCommand::WaveSendMessage), 0, 0, 0);
    MessageComboBox->setCurrentIndex(0);
}

void TDorvikInterfaceForm::MessageComboBoxChange() {
    if (!RoverDetected) {
        return;
    }
    // The item's index is the message number, so the order of the list's items must match the
    // rover's numbering.
    SendPacket(Code(PacketCommand::WaveSendMessage), MessageComboBox->currentIndex(), 0, 0);
}
