/*
 * Turns a TAddressDialog into a form and back: the constructor fills the widgets from a kept copy,
 * and Chosen lays their values over that copy, so whatever has no widget returns unchanged.
 */
#include "app/dialogs/AddressBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TAddressBox::TAddressBox(const TAddressDialog& dialog, QWidget* parent)
    : QDialog(parent),
      Settings(dialog),
      HostEdit(new QLineEdit(dialog.Host, this)),
      PortSpin(new QSpinBox(this)) {
    setObjectName(QStringLiteral("AddressBox"));
    setWindowTitle(dialog.Title);
    HostEdit->setObjectName(QStringLiteral("AddressHostEdit"));
    HostEdit->setMinimumWidth(220);
    PortSpin->setObjectName(QStringLiteral("AddressPortSpin"));
    // The range goes first: a spin box starts at 0 to 99 and would cut port 4000 to 99. The
    // default port 0 becomes 1.
    PortSpin->setRange(1, 65535);
    PortSpin->setValue(dialog.Port);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Host:"), HostEdit);
    form->addRow(QStringLiteral("&Port:"), PortSpin);
    if (dialog.Kinds.size() > 1) {
        KindComboBox = new QComboBox(this);
        KindComboBox->setObjectName(QStringLiteral("AddressKindComboBox"));
        for (int i = 0; i < dialog.Kinds.size(); ++i) {
            // The item's data holds the scheme, which Chosen reads; a missing name shows the
            // scheme instead.
            KindComboBox->addItem(dialog.KindNames.value(i, dialog.Kinds[i]), dialog.Kinds[i]);
        }
        // A proposed kind not in the list gives -1, raised to 0, the first entry.
        KindComboBox->setCurrentIndex(std::max(0, int(dialog.Kinds.indexOf(dialog.Kind))));
        form->addRow(QStringLiteral("&Kind:"), KindComboBox);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty host is no address.
    const auto allowOk = [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!HostEdit->text().trimmed().isEmpty());
    };
    connect(HostEdit, &QLineEdit::textChanged, this, allowOk);
    // The host was set before the connection, so the button's first state needs this call.
    allowOk();
}

TAddressDialog TAddressBox::Chosen() const {
    TAddressDialog chosen = Settings;
    chosen.Host = HostEdit->text().trimmed();
    chosen.Port = PortSpin->value();
    if (KindComboBox != nullptr) {
        chosen.Kind = KindComboBox->currentData().toString();
    }
    return chosen;
}
