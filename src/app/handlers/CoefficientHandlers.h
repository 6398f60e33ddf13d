#pragma once

// The coefficient dialogs in the window: opening one asks the rover for its values, OK checks
// the entries and uploads them, Cancel closes it; read-backs fill the entries. Also the
// navigation between the receiver's three diagrams.

#include <QObject>
#include <array>

#include "app/handlers/FormContext.h"

struct TControlPageWidgets;
struct TCommsPageWidgets;
struct TCoefficientPanelWidgets;
#include "rover/CoefficientTable.h"

class QFrame;
class QLineEdit;

class TCoefficientHandlers : public QObject {
    Q_OBJECT
public:
    TCoefficientHandlers(const TFormContext& context, const TControlPageWidgets& control,
                         const TCommsPageWidgets& comms, const TCoefficientPanelWidgets& panels);

    void GBtnClick();
    void HBtnClick();
    void PBtnClick();
    void LBtnClick();
    void PSBtnClick();
    void R1BtnClick();
    void R2BtnClick();
    void GOkBtnClick() { Upload(TCoefficientDialog::G); }
    void HOkBtnClick() { Upload(TCoefficientDialog::H); }
    void POkBtnClick() { Upload(TCoefficientDialog::P); }
    void LOkBtnClick() { Upload(TCoefficientDialog::L); }
    void PhiOkBtnClick() { Upload(TCoefficientDialog::Phi); }
    void R1OkBtnClick() { Upload(TCoefficientDialog::R1); }
    void R2OkBtnClick() { Upload(TCoefficientDialog::R2); }
    void GCancelBtnClick() { Close(TCoefficientDialog::G); }
    void HCancelBtnClick() { Close(TCoefficientDialog::H); }
    void PCancelBtnClick() { Close(TCoefficientDialog::P); }
    void LCancelBtnClick() { Close(TCoefficientDialog::L); }
    void PhiCancelBtnClick() { Close(TCoefficientDialog::Phi); }
    void R1CancelBtnClick() { Close(TCoefficientDialog::R1); }
    void R2CancelBtnClick() { Close(TCoefficientDialog::R2); }
    void PLLBtnClick();
    void DemodBtnClick();
    void PLLRetBtnClick();

private:
    void Bind();
    // Asks for the dialog's values and shows its panel.
    void Open(TCoefficientDialog dialog);
    // Checks every entry of the dialog; passing entries set their coefficients, and the last
    // failing entry's message is shown. Only when all pass are they written to the rover,
    // followed by auto mode off.
    void Upload(TCoefficientDialog dialog);
    // Hides the dialog's panel: nothing is sent, the entries keep their text.
    void Close(TCoefficientDialog dialog);
    QFrame* PanelOf(TCoefficientDialog dialog) const;

    TFormContext C;
    const TControlPageWidgets& Control;
    const TCommsPageWidgets& Comms;
    const TCoefficientPanelWidgets& Panels;
    std::array<QLineEdit*, CoefficientCount> Edits;  // in the order of CoefficientTable
};
