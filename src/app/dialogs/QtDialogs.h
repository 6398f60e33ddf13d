/*
 * Implements the TDialogs interface with modal Qt windows, so handlers holding a TDialogs need not
 * know the widgets behind it. It keeps no state: settings and results travel through the
 * arguments.
 */
#pragma once

#include "app/dialogs/Dialogs.h"

// The dialogs of the program: Qt's message box, file dialogs and input dialog.
class TQtDialogs : public TDialogs {
public:
    void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
    bool Offer(QWidget* parent, const QString& title, const QString& text,
               const QString& action) override;
    bool ExecuteSave(QWidget* parent, TSaveDialog& dialog) override;
    bool ExecuteOpen(QWidget* parent, TSaveDialog& dialog) override;
    // `text` is both the proposed answer and the result.
    bool AskText(QWidget* parent, const QString& title, const QString& label,
                 QString& text) override;
    bool ExecuteAddress(QWidget* parent, TAddressDialog& dialog) override;
    void ShowModal(QDialog& dialog) override;
};
