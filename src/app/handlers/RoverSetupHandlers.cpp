/*
 * Ties the rover's setup controls to the rover model in both directions. The operator's choices
 * leave through the click and change handlers as calls on the model, and the model's reports come
 * back as signals that set the same controls, the title, the status panel and the acquisition
 * buttons. The control mode list also decides which control panel lies on top, whether the mode
 * was picked or reported. Apart from the rover's name, a list's choice is sent only while the
 * supervisor has detected a rover.
 */
#include "app/handlers/RoverSetupHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/widgets/DblClickLabel.h"
#include "app/window/FormWidgets.h"
#include "station/GroundStation.h"

namespace {

const QString TitlePrefix = QStringLiteral("D   rvik: ");

// Selects item `index` of a list, or no item when the list is shorter.
void SelectItem(QComboBox* list, int index) {
    // In a list of four, index 3 is selected and 4 becomes -1, Qt's value for no selection.
    list->setCurrentIndex(index < list->count() ? index : -1);
}

}  // namespace

TRoverSetupHandlers::TRoverSetupHandlers(const TFormContext& context, const TFrameWidgets& frame,
                                         const TLeftColumnWidgets& left,
                                         const TControlPageWidgets& control,
                                         const TPacketsPageWidgets& packets)
    : C(context), Frame(frame), Left(left), Control(control), Packets(packets) {
    // Both calls only make connections; nothing is sent or shown until a signal arrives.
    Bind();
    ListenToRover();
}

// A check box's handler runs when its state really changes, by the operator or by code; a
// list's handler only for the operator's choice, never for a selection from code.
void TRoverSetupHandlers::Bind() {
    const TLeftColumnWidgets& w = Left;
    using H = TRoverSetupHandlers;
    connect(w.PWMCheckBox, &QCheckBox::toggled, this, &H::PWMCheckBoxClick);
    connect(w.AutoModeCheckBox, &QCheckBox::toggled, this, &H::AutoModeCheckBoxClick);
    connect(w.RoverNameComboBox, &QComboBox::activated, this, &H::RoverNameComboBoxChange);
    connect(w.ControlModeComboBox, &QComboBox::activated, this, &H::ControlModeComboBoxChange);
    connect(w.CommsModeComboBox, &QComboBox::activated, this, &H::CommsModeComboBoxChange);
    connect(w.MessageComboBox, &QComboBox::activated, this, &H::MessageComboBoxChange);
    connect(w.SemesterComboBox, &QComboBox::activated, this, &H::SemesterComboBoxChange);
    connect(w.ATDModeComboBox, &QComboBox::activated, this, &H::ATDModeComboBoxChange);
    connect(Frame.SpecialLabel, &TDblClickLabel::doubleClicked, this, &H::SpecialLabelDblClick);
}

// The replies set the controls from code: a list so set sends nothing, a check box whose state
// really changes runs its handler as a click would.
void TRoverSetupHandlers::ListenToRover() {
    const TLeftColumnWidgets& w = Left;
    TRoverModel& rover = C.Station.Rover;
    // Setting a state the box already has emits no toggled signal, so a report that merely
    // confirms the operator's click ends here instead of being sent round again.
    connect(&rover, &TRoverModel::AutoModeReported, w.AutoModeCheckBox, &QCheckBox::setChecked);
    connect(&rover, &TRoverModel::AutoModeChanged, w.AutoModeCheckBox, &QCheckBox::setChecked);
    connect(&rover, &TRoverModel::MotorsChanged, w.PWMCheckBox, &QCheckBox::setChecked);
    // The list comes first because ShowControlModePanel reads its index. The panel needs its own
    // call, as a selection from code does not run ControlModeComboBoxChange.
    connect(&rover, &TRoverModel::ControlModeReported, this, [this](int mode) {
        SelectItem(Left.ControlModeComboBox, mode);
        ShowControlModePanel();
    });
    connect(&rover, &TRoverModel::SemesterReported, this,
            [this](int semester) { SelectItem(Left.SemesterComboBox, semester); });
    connect(&rover, &TRoverModel::VersionReported, this, [this](int major, int minor) {
        Packets.VersionEdit->setText(QStringLiteral("%1.%2").arg(major).arg(minor));
    });
    connect(&rover, &TRoverModel::RoverNumberReported, this, &TRoverSetupHandlers::ShowRoverNumber);
    connect(&rover, &TRoverModel::PacketModeReported, this, &TRoverSetupHandlers::ShowPacketMode);
    connect(&rover, &TRoverModel::ConverterModeReported, w.ATDModeComboBox,
            &QComboBox::setCurrentIndex);
    connect(&rover, &TRoverModel::ReceiverModeReported, this,
            [this](int mode) { SelectItem(Left.CommsModeComboBox, mode); });
}

bool TRoverSetupHandlers::RoverDetected() const {
    return C.Station.Supervisor.RoverDetected();
}

// A number the list does not know is shown as the number itself.
void TRoverSetupHandlers::ShowRoverNumber(int number) {
    QComboBox* names = Left.RoverNameComboBox;
    SelectItem(names, number);
    // With three names, number 1 puts the second name after the prefix; number 7 leaves the list
    // without a selection and puts "7" there.
    Frame.RoverName->setText(TitlePrefix + (number < names->count() ? names->itemText(number)
                                                                    : QString::number(number)));
}

void TRoverSetupHandlers::ShowPacketMode(int parameter1, bool synchronous) {
    Frame.StatusPanels[2]->setText(synchronous ? QStringLiteral("Packet mode: Synchronous")
                                               : QStringLiteral("Packet mode: Asynchronous"));
    // The status text follows every report, but the buttons follow only those whose first
    // parameter is 1. Start and Stop then swap places: exactly one of them is left unhidden, and
    // saving is enabled only in asynchronous mode.
    if (parameter1 == 1) {
        Left.AcquisitionStartBtn->setVisible(!synchronous);
        Left.AcquisitionStopBtn->setVisible(synchronous);
        Left.SaveAcquisitionBtn->setEnabled(!synchronous);
    }
}

// Brings the panel of the list's current mode to the front. Modes 1 and 2 share the velocity box,
// so each sets both the buttons and the manual group, undoing what the other left. With no
// selection, or a mode beyond 3, the panel shown last stays.
void TRoverSetupHandlers::ShowControlModePanel() {
    const TControlPageWidgets& w = Control;
    QTabWidget* pages = Frame.PageControl;
    const int page = pages->currentIndex();
    switch (Left.ControlModeComboBox->currentIndex()) {
        case 0:
            w.DefaultPanel->raise();
            break;
        case 1:
            w.VelocityGroupBox->raise();
            w.VelocityStartBtn->hide();
            w.VelocityStopBtn->hide();
            w.ManualVelocityGroupBox->show();
            break;
        case 2:
            w.VelocityGroupBox->raise();
            w.VelocityStartBtn->show();
            w.VelocityStopBtn->show();
            w.ManualVelocityGroupBox->hide();
            break;
        case 3:
            w.PositionGroupBox->raise();
            break;
        default:
            break;
    }
    // The page noted at the start is set again, so a change of panel ends on the page the operator
    // was viewing.
    pages->setCurrentIndex(page);
}

void TRoverSetupHandlers::PWMCheckBoxClick() {
    // The box already holds its new state when toggled runs. A motor change reported by the model
    // also passes through here, handing back the state just reported.
    C.Station.Rover.SetMotors(Left.PWMCheckBox->isChecked());
}

void TRoverSetupHandlers::ControlModeComboBoxChange() {
    // Without a rover the list keeps the operator's choice, but nothing is sent and the panel
    // stays as it was.
    if (!RoverDetected()) {
        return;
    }
    C.Station.Rover.SendControlMode(Left.ControlModeComboBox->currentIndex());
    // Shown at once, without waiting for the rover; its report of the mode later selects the list
    // item and panel again.
    ShowControlModePanel();
    C.Station.Rover.SendStartup();
}

void TRoverSetupHandlers::AutoModeCheckBoxClick() {
    C.Station.Rover.SetAutoMode(Left.AutoModeCheckBox->isChecked());
}

// Sent even before the rover has answered; the title follows only the rover's reply.
void TRoverSetupHandlers::RoverNameComboBoxChange() {
    C.Station.Rover.SendRoverNumber(Left.RoverNameComboBox->currentIndex());
    // Back to the first message without sending it, since a selection from code does not run
    // MessageComboBoxChange.
    Left.MessageComboBox->setCurrentIndex(0);
}

void TRoverSetupHandlers::SpecialLabelDblClick() {
    QGroupBox* setup = Left.RoverSetupGroupBox;
    // isHidden tells the box's own state, not whether it is on screen, so the toggle works even
    // while a parent is hidden.
    setup->setVisible(setup->isHidden());
}

void TRoverSetupHandlers::SemesterComboBoxChange() {
    if (!RoverDetected()) {
        return;
    }
    C.Station.Rover.SendSemester(Left.SemesterComboBox->currentIndex());
}

void TRoverSetupHandlers::ATDModeComboBoxChange() {
    if (!RoverDetected()) {
        return;
    }
    // The index itself is what is sent, so the order of the list's items must match the rover's
    // numbering; the reported mode is used as an index in the same way.
    C.Station.Rover.SendConverterMode(Left.ATDModeComboBox->currentIndex());
}

void TRoverSetupHandlers::CommsModeComboBoxChange() {
    if (!RoverDetected()) {
        return;
    }
    C.Station.Rover.SendReceiverMode(Left.CommsModeComboBox->currentIndex());
    Left.MessageComboBox->setCurrentIndex(0);
}

void TRoverSetupHandlers::MessageComboBoxChange() {
    if (!RoverDetected()) {
        return;
    }
    // Picking the same item again also counts as a choice, so a message can be repeated without
    // selecting another first.
    C.Station.Rover.SendMessage(Left.MessageComboBox->currentIndex());
}
