#pragma once

// Coefficient sets in the window: File > Save Coefficients... and Load Coefficients..., Read
// All Coefficients and Restore Rover Values; and the coefficient entries marked when the rover
// reads back something other than what was uploaded.

#include <QObject>

#include "app/dialogs/SaveDialog.h"
#include "app/handlers/FormContext.h"

struct TFrameWidgets;
struct TCoefficientPanelWidgets;
class QLineEdit;

class TCoefficientSetHandlers : public QObject {
    Q_OBJECT
public:
    TCoefficientSetHandlers(const TFormContext& context, const TFrameWidgets& frame,
                            const TCoefficientPanelWidgets& panels);

    void FileSaveCoefficientsClick();
    void FileLoadCoefficientsClick();
    void FileReadAllCoefficientsClick();
    void FileRestoreRoverValuesClick();

private:
    QLineEdit* EditOf(int index) const;
    void MarkDifference(int index, int16_t sent, int16_t read);
    void Unmark(QLineEdit* edit);

    TFormContext C;
    const TFrameWidgets& Frame;
    const TCoefficientPanelWidgets& Panels;
    TSaveDialog SetDialog;
};
