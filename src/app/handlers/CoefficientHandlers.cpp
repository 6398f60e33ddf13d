/*
 * Ties the coefficient panels to the rover model. Opening a panel requests its values, and each
 * report that arrives is written into the matching entry; OK gathers the entries' texts, has the
 * model check them and uploads only if it raises no error. A coefficient's index is the shared
 * key: reports, the Edits array and the runs given by CoefficientsOf must agree on it. Separate
 * buttons bring one of the receiver diagrams to the front.
 */
#include "app/handlers/CoefficientHandlers.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs/Dialogs.h"
#include "app/window/FormWidgets.h"
#include "station/GroundStation.h"

TCoefficientHandlers::TCoefficientHandlers(const TFormContext& context,
                                           const TControlPageWidgets& control,
                                           const TCommsPageWidgets& comms,
                                           const TCoefficientPanelWidgets& panels)
    : C(context), Control(control), Comms(comms), Panels(panels) {
    const TCoefficientPanelWidgets& p = Panels;
    // The position here is the coefficient's index, from b0Edit at 0 through phiEdit at 12 to
    // r22Edit at 18. Moving an entry would show and upload values under the wrong coefficient.
    Edits = {p.b0Edit,  p.b1Edit,  p.a1Edit,  p.d0Edit,  p.d1Edit, p.c1Edit,  p.f0Edit,
             p.f1Edit,  p.e1Edit,  p.h0Edit,  p.h1Edit,  p.g1Edit, p.phiEdit, p.r10Edit,
             p.r11Edit, p.r12Edit, p.r20Edit, p.r21Edit, p.r22Edit};
    Bind();
    connect(&C.Station.Rover, &TRoverModel::CoefficientReported, this,
            [this](int index, int16_t value) {
                // A report replaces whatever the entry holds, including text being typed, and does
                // so whether or not the panel is visible.
                Edits[size_t(index)]->setText(QString::asprintf("%hd", value));
            });
}

void TCoefficientHandlers::Bind() {
    const TCoefficientPanelWidgets& p = Panels;
    using H = TCoefficientHandlers;
    // One row per button, all handlers having the same signature so that one loop can connect
    // them. The two return buttons share a handler because both lead back to the receiver diagram.
    const std::pair<QPushButton*, void (H::*)()> clicks[] = {
        {Control.GBtn, &H::GBtnClick},
        {Control.HBtn, &H::HBtnClick},
        {Comms.PBtn, &H::PBtnClick},
        {Comms.LBtn, &H::LBtnClick},
        {Comms.PSBtn, &H::PSBtnClick},
        {Comms.R1Btn, &H::R1BtnClick},
        {Comms.R2Btn, &H::R2BtnClick},
        {p.GOkBtn, &H::GOkBtnClick},
        {p.HOkBtn, &H::HOkBtnClick},
        {p.POkBtn, &H::POkBtnClick},
        {p.LOkBtn, &H::LOkBtnClick},
        {p.PhiOkBtn, &H::PhiOkBtnClick},
        {p.R1OkBtn, &H::R1OkBtnClick},
        {p.R2OkBtn, &H::R2OkBtnClick},
        {Comms.PLLBtn, &H::PLLBtnClick},
        {Comms.DemodBtn, &H::DemodBtnClick},
        {Comms.PLLRetBtn, &H::PLLRetBtnClick},
        {Comms.DemodRtbBtn, &H::PLLRetBtnClick},
        {p.GCancelBtn, &H::GCancelBtnClick},
        {p.HCancelBtn, &H::HCancelBtnClick},
        {p.PCancelBtn, &H::PCancelBtnClick},
        {p.LCancelBtn, &H::LCancelBtnClick},
        {p.PhiCancelBtn, &H::PhiCancelBtnClick},
        {p.R1CancelBtn, &H::R1CancelBtnClick},
        {p.R2CancelBtn, &H::R2CancelBtnClick},
    };
    for (const auto& [button, handler] : clicks) {
        connect(button, &QPushButton::clicked, this, handler);
    }
}

QFrame* TCoefficientHandlers::PanelOf(TCoefficientDialog dialog) const {
    const TCoefficientPanelWidgets& p = Panels;
    // Indexed by the enum's numeric value, so the order must follow the declaration of
    // TCoefficientDialog: value 2 gives PPanel. The index is not checked.
    QFrame* const panels[] = {p.GPanel,   p.HPanel,  p.PPanel, p.LPanel,
                              p.PhiPanel, p.R1Panel, p.R2Panel};
    return panels[static_cast<int>(dialog)];
}

void TCoefficientHandlers::Close(TCoefficientDialog dialog) {
    PanelOf(dialog)->hide();
}

void TCoefficientHandlers::Open(TCoefficientDialog dialog) {
    C.Station.Rover.RequestCoefficients(dialog);
    // The position loop's dialogs stop the motors first.
    if (dialog == TCoefficientDialog::G || dialog == TCoefficientDialog::H) {
        C.Station.Rover.StopMotors();
    }
    // The panel appears without waiting for the reply, so an entry shows its earlier text until
    // its report arrives.
    PanelOf(dialog)->show();
}

void TCoefficientHandlers::GBtnClick() {
    Open(TCoefficientDialog::G);
}

void TCoefficientHandlers::HBtnClick() {
    Open(TCoefficientDialog::H);
}

void TCoefficientHandlers::PBtnClick() {
    Open(TCoefficientDialog::P);
}

void TCoefficientHandlers::LBtnClick() {
    Open(TCoefficientDialog::L);
}

void TCoefficientHandlers::PSBtnClick() {
    Open(TCoefficientDialog::Phi);
}

void TCoefficientHandlers::R1BtnClick() {
    Open(TCoefficientDialog::R1);
}

void TCoefficientHandlers::R2BtnClick() {
    Open(TCoefficientDialog::R2);
}

void TCoefficientHandlers::Upload(TCoefficientDialog dialog) {
    QFrame* const panel = PanelOf(dialog);
    // Hidden before the check so that an error message stands alone; on failure the panel returns
    // with the typed texts untouched.
    panel->hide();
    const TCoefficientRun run = CoefficientsOf(dialog);
    std::vector<std::string> texts;
    // The run covers consecutive indices: First 13 and Count 3 would collect r10Edit, r11Edit and
    // r12Edit, in that order.
    for (int i = run.First; i < run.First + run.Count; ++i) {
        texts.push_back(Edits[size_t(i)]->text().toStdString());
    }
    const std::string error = C.Station.Rover.StoreCoefficients(dialog, texts);
    // An empty string means that every entry passed. Otherwise nothing is uploaded.
    if (!error.empty()) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"), QString::fromStdString(error));
        panel->show();
        return;
    }
    C.Station.Rover.UploadCoefficients(dialog);
}

// The three receiver diagrams share one place; the one in front is seen, together with the
// dialogs that are open on it (they are its children).
void TCoefficientHandlers::PLLBtnClick() {
    // Raising changes only the stacking order; the other diagrams stay shown underneath, so going
    // back needs no more than another raise.
    Comms.PLLPanel->raise();
}

void TCoefficientHandlers::DemodBtnClick() {
    Comms.DemodPanel->raise();
}

void TCoefficientHandlers::PLLRetBtnClick() {
    Comms.ReceiverPanel->raise();
}
