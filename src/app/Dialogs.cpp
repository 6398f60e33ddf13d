/*
 * Shows message boxes, the save dialog and other modal dialogs through Qt; each exec() blocks its
 * caller in a nested event loop, so the window's timers go on firing meanwhile.
 */
#include "app/Dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

void TQtDialogs::ShowMessage(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool TQtDialogs::ExecuteSave(QWidget* parent, TSaveDialog& dialog) {
    QFileDialog files(parent, dialog.Title, dialog.FileName, dialog.Filter);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setFileMode(QFileDialog::AnyFile);
    files.setDefaultSuffix(dialog.DefaultExt);
    files.setSizeGripEnabled(true);
    // Cancelling leaves dialog.FileName untouched, so a later call with the same dialog proposes
    // the last accepted name.
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) {
        return false;
    }
    dialog.FileName = files.selectedFiles().first();
    return true;
}

void TQtDialogs::ShowModal(QDialog& dialog) {
    dialog.exec();
}
