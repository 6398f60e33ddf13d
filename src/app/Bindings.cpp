// Every control's event and the window operation that handles it.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include "app/Controls.h"
#include "app/DialogKeys.h"
#include "app/DorvikInterfaceForm.h"

namespace {

using THandler = void (TDorvikInterfaceForm::*)();

// Connects `signal` to a handler that takes no arguments; the signal's arguments are dropped.
template <class Sender, class Signal>
void Bind(TDorvikInterfaceForm* form, Sender* sender, Signal signal, THandler handler) {
    // The form is the connection's context object, so the connection ends with the form and the
    // handler is not called on a destroyed one. The lambda holds its own copy of the handler, so
    // the tables in BindHandlers can be local.
    QObject::connect(sender, signal, form, [form, handler] { (form->*handler)(); });
}

}  // namespace

// Connects the controls to the form's methods in one pass. The controls must exist by then, since
// their pointers are read here, and it must run only once: a second run would add a second
// connection to each control, and every event would then be handled twice. As Bind drops the
// signal's arguments, a handler that needs the new value has to ask the control for it.
void TDorvikInterfaceForm::BindHandlers() {
    using F = TDorvikInterfaceForm;
    Bind(this, FileExit, &QAction::triggered, &F::FileExitClick);
    Bind(this, HelpAbout, &QAction::triggered, &F::HelpAboutClick);
    Bind(this, ReceiveTimer, &QTimer::timeout, &F::ReceiveTimerTimer);
    // This signal also comes when code changes the page, not only when the operator picks a tab.
    Bind(this, PageControl, &QTabWidget::currentChanged, &F::PageControlChange);
    Bind(this, SpecialLabel, &TDblClickLabel::doubleClicked, &F::SpecialLabelDblClick);
    // The slider reports a changed value whether it was dragged or set from code, so a handler
    // that sets the slider itself can be entered again.
    Bind(this, VelocityTrackBar, &QSlider::valueChanged, &F::VelocityTrackBarChange);

    // Buttons that do the same thing on different pages share a handler: PLLRetBtn and DemodRtbBtn
    // both call PLLRetBtnClick, and the velocity page's Start and Stop buttons call the position
    // ones. A change to one of these handlers therefore affects both buttons.
    const std::pair<QPushButton*, THandler> clicks[] = {
        {ClearCommsBtn, &F::ClearCommsBtnClick},
        {DumpBtn, &F::DumpBtnClick},
        {AutoSendBtn, &F::AutoSendBtnClick},
        {ManSendBtn, &F::ManSendBtnClick},
        {GBtn, &F::GBtnClick},
        {HBtn, &F::HBtnClick},
        {PBtn, &F::PBtnClick},
        {LBtn, &F::LBtnClick},
        {R1Btn, &F::R1BtnClick},
        {R2Btn, &F::R2BtnClick},
        {PSBtn, &F::PSBtnClick},
        {GOkBtn, &F::GOkBtnClick},
        {HOkBtn, &F::HOkBtnClick},
        {POkBtn, &F::POkBtnClick},
        {LOkBtn, &F::LOkBtnClick},
        {R1OkBtn, &F::R1OkBtnClick},
        {R2OkBtn, &F::R2OkBtnClick},
        {PhiOkBtn, &F::PhiOkBtnClick},
        {GCancelBtn, &F::GCancelBtnClick},
        {HCancelBtn, &F::HCancelBtnClick},
        {PCancelBtn, &F::PCancelBtnClick},
        {LCancelBtn, &F::LCancelBtnClick},
        {R1CancelBtn, &F::R1CancelBtnClick},
        {R2CancelBtn, &F::R2CancelBtnClick},
        {PhiCancelBtn, &F::PhiCancelBtnClick},
        {PLLBtn, &F::PLLBtnClick},
        {DemodBtn, &F::DemodBtnClick},
        {PLLRetBtn, &F::PLLRetBtnClick},
        {DemodRtbBtn, &F::PLLRetBtnClick},
        {PositionStartBtn, &F::PositionStartBtnClick},
        {VelocityStartBtn, &F::PositionStartBtnClick},
        {PositionStopBtn, &F::PositionStopBtnClick},
        {VelocityStopBtn, &F::PositionStopBtnClick},
        {ResetPositionBtn, &F::ResetPositionBtnClick},
        {AcquisitionStartBtn, &F::AcquisitionStartBtnClick},
        {AcquisitionStopBtn, &F::AcquisitionStopBtnClick},
        {SaveAcquisitionBtn, &F::SaveAcquisitionBtnClick},
    };
    for (const auto& [button, handler] : clicks) {
        // Changing a button's checked state from code does not emit clicked, so these handlers
        // follow real presses or an explicit click call.
        Bind(this, button, &QPushButton::clicked, handler);
    }

    // A check box's handler runs when its state really changes, by the operator or by code.
    const std::pair<QCheckBox*, THandler> toggles[] = {
        {OneByteCheckBox, &F::OneByteCheckBoxClick},
        {PWMCheckBox, &F::PWMCheckBoxClick},
        {AutoModeCheckBox, &F::AutoModeCheckBoxClick},
        {CommsGridCheckBox, &F::CommsGridCheckBoxClick},
        {CommsGraphCheckBox, &F::CommsGraphCheckBoxClick},
    };
    for (const auto& [box, handler] : toggles) {
        // Setting a box to the state it already has emits nothing, so code can't count on
        // setChecked to run the handler.
        Bind(this, box, &QCheckBox::toggled, handler);
    }

    // A list's handler runs only for the operator's choice, never for a selection from code.
    const std::pair<QComboBox*, THandler> choices[] = {
        {AutoCommandBox, &F::AutoCommandBoxChange},
        {RoverNameComboBox, &F::RoverNameComboBoxChange},
        {ControlModeComboBox, &F::ControlModeComboBoxChange},
        {CommsModeComboBox, &F::CommsModeComboBoxChange},
        {MessageComboBox, &F::MessageComboBoxChange},
        {SemesterComboBox, &F::SemesterComboBoxChange},
        {ATDModeComboBox, &F::ATDModeComboBoxChange},
        {VelocityXScaleComboBox, &F::VelocityXScaleComboBoxChange},
        {RefVelocityScaleComboBox, &F::RefVelocityScaleComboBoxChange},
        {VelocityScaleComboBox, &F::VelocityScaleComboBoxChange},
        {PositionXScaleComboBox, &F::PositionXScaleComboBoxChange},
        {RefPositionScaleComboBox, &F::RefPositionScaleComboBoxChange},
        {PositionScaleComboBox, &F::PositionScaleComboBoxChange},
        {CommsXScaleComboBox, &F::CommsXScaleComboBoxChange},
        {Comms1ScaleComboBox, &F::Comms1ScaleComboBoxChange},
        {Comms2ScaleComboBox, &F::Comms2ScaleComboBoxChange},
    };
    for (const auto& [list, handler] : choices) {
        // The signal is also emitted when the operator picks the entry that is already selected,
        // so a handler may run with no change. After selecting an entry from code, the caller must
        // apply its effect itself.
        Bind(this, list, &QComboBox::activated, handler);
    }
}

// Enter presses a default button (the OK kinds, and the Packets page's Send and Clear
// buttons); Esc a cancel button (the Cancel kinds and the three Stop buttons).
void TDorvikInterfaceForm::BuildDialogKeys() {
    // The first list holds the Enter buttons, the second the Esc buttons. Both take the pointers
    // as they are now, so the buttons must already be created.
    new TDialogKeys(this,
                    {GOkBtn, HOkBtn, POkBtn, LOkBtn, R1OkBtn, R2OkBtn, PhiOkBtn, AutoSendBtn,
                     ManSendBtn, ClearCommsBtn},
                    {GCancelBtn, HCancelBtn, PCancelBtn, LCancelBtn, R1CancelBtn, R2CancelBtn,
                     PhiCancelBtn, VelocityStopBtn, PositionStopBtn, AcquisitionStopBtn});
}
