#pragma once

// The modal box of an address dialog: the host, the port and (when there is a choice) the kind,
// with OK and Cancel.

#include <QDialog>

#include "app/dialogs/AddressDialog.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

class TAddressBox : public QDialog {
    Q_OBJECT
public:
    TAddressBox(const TAddressDialog& dialog, QWidget* parent);

    // The dialog's settings with what the operator entered.
    TAddressDialog Chosen() const;

private:
    TAddressDialog Settings;
    QLineEdit* HostEdit;
    QSpinBox* PortSpin;
    QComboBox* KindComboBox = nullptr;
};
