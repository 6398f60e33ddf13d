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
    list->setCurrentIndex(index < list->count() ? index : -1);
}

}  // namespace

TRoverSetupHandlers::TRoverSetupHandlers(const TFormContext& context) : C(context) {
    Bind();
    ListenToRover();
}

// A check box's handler runs when its state really changes, by the operator or by code; a
// list's handler only for the operator's choice, never for a selection from code.
void TRoverSetupHandlers::Bind() {
    const TLeftColumnWidgets& w = C.W.Left;
    using H = TRoverSetupHandlers;
    connect(w.PWMCheckBox, &QCheckBox::toggled, this, &H::PWMCheckBoxClick);
    connect(w.AutoModeCheckBox, &QCheckBox::toggled, this, &H::AutoModeCheckBoxClick);
    connect(w.RoverNameComboBox, &QComboBox::activated, this, &H::RoverNameComboBoxChange);
    connect(w.ControlModeComboBox, &QComboBox::activated, this, &H::ControlModeComboBoxChange);
    connect(w.CommsModeComboBox, &QComboBox::activated, this, &H::CommsModeComboBoxChange);
    connect(w.MessageComboBox, &QComboBox::activated, this, &H::MessageComboBoxChange);
    connect(w.SemesterComboBox, &QComboBox::activated, this, &H::SemesterComboBoxChange);
    connect(w.ATDModeComboBox, &QComboBox::activated, this, &H::ATDModeComboBoxChange);
    connect(C.W.Frame.SpecialLabel, &TDblClickLabel::doubleClicked, this, &H::SpecialLabelDblClick);
}

// The replies set the controls from code: a list so set sends nothing, a check box whose state
// really changes runs its handler as a click would.
void TRoverSetupHandlers::ListenToRover() {
    const TLeftColumnWidgets& w = C.W.Left;
    TRoverModel& rover = C.Station.Rover;
    connect(&rover, &TRoverModel::AutoModeReported, w.AutoModeCheckBox, &QCheckBox::setChecked);
    connect(&rover, &TRoverModel::AutoModeChanged, w.AutoModeCheckBox, &QCheckBox::setChecked);
    connect(&rover, &TRoverModel::MotorsChanged, w.PWMCheckBox, &QCheckBox::setChecked);
    connect(&rover, &TRoverModel::ControlModeReported, this, [this](int mode) {
        SelectItem(C.W.Left.ControlModeComboBox, mode);
        ShowControlModePanel();
    });
    connect(&rover, &TRoverModel::SemesterReported, this,
            [this](int semester) { SelectItem(C.W.Left.SemesterComboBox, semester); });
    connect(&rover, &TRoverModel::VersionReported, this, [this](int major, int minor) {
        C.W.Packets.VersionEdit->setText(QStringLiteral("%1.%2").arg(major).arg(minor));
    });
    connect(&rover, &TRoverModel::RoverNumberReported, this, &TRoverSetupHandlers::ShowRoverNumber);
    connect(&rover, &TRoverModel::PacketModeReported, this, &TRoverSetupHandlers::ShowPacketMode);
    connect(&rover, &TRoverModel::MotorsReported, w.PWMCheckBox, &QCheckBox::setChecked);
    connect(&rover, &TRoverModel::ConverterModeReported, w.ATDModeComboBox,
            &QComboBox::setCurrentIndex);
    connect(&rover, &TRoverModel::ReceiverModeReported, this,
            [this](int mode) { SelectItem(C.W.Left.CommsModeComboBox, mode); });
}

bool TRoverSetupHandlers::RoverDetected() const {
    return C.Station.Supervisor.RoverDetected();
}

// A number the list does not know is shown as the number itself.
void TRoverSetupHandlers::ShowRoverNumber(int number) {
    QComboBox* names = C.W.Left.RoverNameComboBox;
    SelectItem(names, number);
    C.W.Frame.RoverName->setText(TitlePrefix + (number < names->count() ? names->itemText(number)
                                                                        : QString::number(number)));
}

void TRoverSetupHandlers::ShowPacketMode(int parameter1, bool synchronous) {
    C.W.Frame.StatusPanels[2]->setText(synchronous ? QStringLiteral("Packet mode: Synchronous")
                                                   : QStringLiteral("Packet mode: Asynchronous"));
    if (parameter1 == 1) {
        C.W.Left.AcquisitionStartBtn->setVisible(!synchronous);
        C.W.Left.AcquisitionStopBtn->setVisible(synchronous);
        C.W.Left.SaveAcquisitionBtn->setEnabled(!synchronous);
    }
}

void TRoverSetupHandlers::ShowControlModePanel() {
    const TControlPageWidgets& w = C.W.Control;
    QTabWidget* pages = C.W.Frame.PageControl;
    const int page = pages->currentIndex();
    switch (C.W.Left.ControlModeComboBox->currentIndex()) {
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
    pages->setCurrentIndex(page);
}

void TRoverSetupHandlers::PWMCheckBoxClick() {
    C.Station.Rover.SetMotors(C.W.Left.PWMCheckBox->isChecked());
}

void TRoverSetupHandlers::ControlModeComboBoxChange() {
    if (!RoverDetected()) {
        return;
    }
    C.Station.Rover.SendControlMode(C.W.Left.ControlModeComboBox->currentIndex());
    ShowControlModePanel();
    C.Station.Rover.SendStartup();
}

void TRoverSetupHandlers::AutoModeCheckBoxClick() {
    C.Station.Rover.SetAutoMode(C.W.Left.AutoModeCheckBox->isChecked());
}

// Sent even before the rover has answered; the title follows only the rover's reply.
void TRoverSetupHandlers::RoverNameComboBoxChange() {
    C.Station.Rover.SendRoverNumber(C.W.Left.RoverNameComboBox->currentIndex());
    C.W.Left.MessageComboBox->setCurrentIndex(0);
}

void TRoverSetupHandlers::SpecialLabelDblClick() {
    QGroupBox* setup = C.W.Left.RoverSetupGroupBox;
    setup->setVisible(setup->isHidden());
}

void TRoverSetupHandlers::SemesterComboBoxChange() {
    if (!RoverDetected()) {
        return;
    }
    C.Station.Rover.SendSemester(C.W.Left.SemesterComboBox->currentIndex());
}

void TRoverSetupHandlers::ATDModeComboBoxChange() {
    if (!RoverDetected()) {
        return;
    }
    C.Station.Rover.SendConverterMode(C.W.Left.ATDModeComboBox->currentIndex());
}

void TRoverSetupHandlers::CommsModeComboBoxChange() {
    if (!RoverDetected()) {
        return;
    }
    C.Station.Rover.SendReceiverMode(C.W.Left.CommsModeComboBox->currentIndex());
    C.W.Left.MessageComboBox->setCurrentIndex(0);
}

void TRoverSetupHandlers::MessageComboBoxChange() {
    if (!RoverDetected()) {
        return;
    }
    C.Station.Rover.SendMessage(C.W.Left.MessageComboBox->currentIndex());
}
