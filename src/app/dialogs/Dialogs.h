#pragma once

// The one seam for everything modal: message boxes, the file dialogs, a line of text asked
// for, the address dialog and the About box.
// The program uses TQtDialogs; tests install their own answers.

#include <QString>

#include "app/dialogs/AddressDialog.h"
#include "app/dialogs/SaveDialog.h"

class QDialog;
class QWidget;

class TDialogs {
public:
    virtual ~TDialogs() = default;
    // A modal message box with one OK button.
    virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text) = 0;
    // A modal message box offering `action` (a button of that caption) and Cancel. True when the
    // operator chooses the action.
    virtual bool Offer(QWidget* parent, const QString& title, const QString& text,
                       const QString& action) = 0;
    // Runs the save dialog (asking before overwriting). False when the operator cancels.
    virtual bool ExecuteSave(QWidget* parent, TSaveDialog& dialog) = 0;
    // Runs a dialog that picks an existing file to read. False when the operator cancels.
    virtual bool ExecuteOpen(QWidget* parent, TSaveDialog& dialog) = 0;
    // Asks for one line of text, `text` offered first. False when the operator cancels.
    virtual bool AskText(QWidget* parent, const QString& title, const QString& label,
                         QString& text) = 0;
    // Asks for a host and a port (and a kind, where there is a choice). False when the
    // operator cancels.
    virtual bool ExecuteAddress(QWidget* parent, TAddressDialog& dialog) = 0;
    // Shows an existing dialog modally; its result is ignored.
    virtual void ShowModal(QDialog& dialog) = 0;
};
