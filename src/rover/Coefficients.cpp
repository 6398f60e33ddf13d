// Controller and receiver coefficient dialogs: read requests when a dialog opens, checked
// uploads, read-backs from the rover, and the navigation between the receiver diagrams.

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>

#include "app/DorvikInterfaceForm.h"
#include "protocol/Packet.h"
#include "rover/CoefficientTable.h"

namespace {
using Form = TDorvikInterfaceForm;

// The window's mirror and edit of each coefficient, in the order of CoefficientTable.
struct TCoefficientBinding {
    int16_t Form::*Mirror;
    QLineEdit* Form::*Edit;
};
constexpr TCoefficientBinding Bindings[] = {
    {&Form::b0, &Form::b0Edit},   {&Form::b1, &Form::b1Edit},   {&Form::a1, &Form::a1Edit},
    {&Form::d0, &Form::d0Edit},   {&Form::d1, &Form::d1Edit},   {&Form::c1, &Form::c1Edit},
    {&Form::f0, &Form::f0Edit},   {&Form::f1, &Form::f1Edit},   {&Form::e1, &Form::e1Edit},
    {&Form::h0, &Form::h0Edit},   {&Form::h1, &Form::h1Edit},   {&Form::g1, &Form::g1Edit},
    {&Form::phi, &Form::phiEdit}, {&Form::r10, &Form::r10Edit}, {&Form::r11, &Form::r11Edit},
    {&Form::r12, &Form::r12Edit}, {&Form::r20, &Form::r20Edit}, {&Form::r21, &Form::r21Edit},
    {&Form::r22, &Form::r22Edit},
};
static_assert(std::size(Bindings) == CoefficientCount);

// The panel of each dialog, in the order of TCoefficientDialog.
constexpr QFrame* Form::*Panels[] = {&Form::GPanel,   &Form::HPanel,  &Form::PPanel, &Form::LPanel,
                                     &Form::PhiPanel, &Form::R1Panel, &Form::R2Panel};

QFrame* PanelOf(Form& form, TCoefficientDialog dialog) {
    return form.*Panels[static_cast<int>(dialog)];
}

// Asks the rover for the dialog's coefficients; the answers fill the edits when they arrive.
void RequestCoefficients(Form& form, TCoefficientDialog dialog) {
    const TCoefficientRun run = CoefficientsOf(dialog);
    for (int i = run.First; i < run.First + run.Count; ++i) {
        form.SendPacket(CoefficientTable[i].Command, CoefficientTable[i].ReadNumber, 0, 0);
    }
}

// Checks every edit of the dialog; passing edits update their mirrors, and the last failing
// edit's message is shown. Only when all pass are the mirrors written to the rover, followed
// by auto mode off.
void UploadCoefficients(Form& form, TCoefficientDialog dialog) {
    QFrame* const panel = PanelOf(form, dialog);
    panel->hide();
    std::string error;
    const TCoefficientRun run = CoefficientsOf(dialog);
    for (int i = run.First; i < run.First + run.Count; ++i) {
        const QString text = (form.*Bindings[i].Edit)->text();
        TCoefficientCheck check = CheckCoefficientText(CoefficientTable[i], text.toStdString());
        if (check.Value) {
            form.*Bindings[i].Mirror = *check.Value;
        } else {
            error = std::move(check.Error);
        }
    }
    if (!error.empty()) {
        form.Dialogs().ShowMessage(&form, QStringLiteral("Error"), QString::fromStdString(error));
        panel->show();
        return;
    }
    for (int i = run.First; i < run.First + run.Count; ++i) {
        const auto value = static_cast<uint16_t>(form.*Bindings[i].Mirror);
        form.SendPacket(CoefficientTable[i].Command, CoefficientTable[i].WriteNumber, value & 0xFF,
                        value >> 8);
    }
    form.SendPacket(Code(PacketCommand::ControllerCoefficient), 'a', 0, 0);
    // Runs the box's handler when it was ticked, which repeats the auto-mode-off packet.
    form.AutoModeCheckBox->setChecked(false);
}
}  // namespace

void TDorvikInterfaceForm::HandleCoefficientReadBack() {
    const std::optional<int> index =
        FindCoefficientByRead(Rx.RxCommand & ~RequestAckFlag, Rx.RxParameter1);
    if (!index) {
        return;
    }
    const auto value =
        static_cast<int16_t>(static_cast<uint16_t>(Rx.RxParameter2 + 256 * Rx.RxParameter3));
    this->*Bindings[*index].Mirror = value;
    (this->*Bindings[*index].Edit)->setText(QString::asprintf("%hd", value));
}

void TDorvikInterfaceForm::GBtnClick() {
    RequestCoefficients(*this, TCoefficientDialog::G);
    PositionStopBtnClick();
    GPanel->show();
}

void TDorvikInterfaceForm::HBtnClick() {
    RequestCoefficients(*this, TCoefficientDialog::H);
    PositionStopBtnClick();
    HPanel->show();
}

void TDorvikInterfaceForm::PBtnClick() {
    RequestCoefficients(*this, TCoefficientDialog::P);
    PPanel->show();
}

void TDorvikInterfaceForm::LBtnClick() {
    RequestCoefficients(*this, TCoefficientDialog::L);
    LPanel->show();
}

void TDorvikInterfaceForm::PSBtnClick() {
    RequestCoefficients(*this, TCoefficientDialog::Phi);
    PhiPanel->show();
}

void TDorvikInterfaceForm::R1BtnClick() {
    RequestCoefficients(*this, TCoefficientDialog::R1);
    R1Panel->show();
}

void TDorvikInterfaceForm::R2BtnClick() {
    RequestCoefficients(*this, TCoefficientDialog::R2);
    R2Panel->show();
}

void TDorvikInterfaceForm::GOkBtnClick() {
    UploadCoefficients(*this, TCoefficientDialog::G);
}

void TDorvikInterfaceForm::HOkBtnClick() {
    UploadCoefficients(*this, TCoefficientDialog::H);
}

void TDorvikInterfaceForm::POkBtnClick() {
    UploadCoefficients(*this, TCoefficientDialog::P);
}

void TDorvikInterfaceForm::LOkBtnClick() {
    UploadCoefficients(*this, TCoefficientDialog::L);
}

void TDorvikInterfaceForm::PhiOkBtnClick() {
    UploadCoefficients(*this, TCoefficientDialog::Phi);
}

void TDorvikInterfaceForm::R1OkBtnClick() {
    UploadCoefficients(*this, TCoefficientDialog::R1);
}

void TDorvikInterfaceForm::R2OkBtnClick() {
    UploadCoefficients(*this, TCoefficientDialog::R2);
}

void TDorvikInterfaceForm::GCancelBtnClick() {
    GPanel->hide();
}

void TDorvikInterfaceForm::HCancelBtnClick() {
    HPanel->hide();
}

void TDorvikInterfaceForm::PCancelBtnClick() {
    PPanel->hide();
}

void TDorvikInterfaceForm::LCancelBtnClick() {
    LPanel->hide();
}

void TDorvikInterfaceForm::PhiCancelBtnClick() {
    PhiPanel->hide();
}

void TDorvikInterfaceForm::R1CancelBtnClick() {
    R1Panel->hide();
}

void TDorvikInterfaceForm::R2CancelBtnClick() {
    R2Panel->hide();
}

// The three receiver diagrams share one place; the one in front is seen, together with the
// dialogs that are open on it (they are its children).
void TDorvikInterfaceForm::PLLBtnClick() {
    PLLPanel->raise();
}

void TDorvikInterfaceForm::DemodBtnClick() {
    DemodPanel->raise();
}

void TDorvikInterfaceForm::PLLRetBtnClick() {
    ReceiverPanel->raise();
}
