/*
 * Each dialog here runs modally: the call returns once the operator has closed it. The file, text
 * and address dialogs read their starting values from the caller's argument and write the choice
 * back to it only after acceptance, so a false return leaves the argument as it was. The dialogs
 * built here live on the stack, so results are copied out before the function ends.
 */
#include "app/dialogs/QtDialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/dialogs/AddressBox.h"

void TQtDialogs::ShowMessage(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool TQtDialogs::Offer(QWidget* parent, const QString& title, const QString& text,
                       const QString& action) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Cancel, parent);
    // Cancel is the box's only other button, so Escape or closing the window counts as Cancel and
    // the comparison below gives false.
    const QPushButton* const chosen = box.addButton(action, QMessageBox::AcceptRole);
    box.exec();
    return box.clickedButton() == chosen;
}

namespace {

// The save dialog requires the chosen file's folder to exist: a name in a folder that does not
// is refused while the dialog is still open, rather than failing once it has closed.
class TSaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Returning before the base accept() keeps the dialog open with the typed name still in it. An
    // empty selection is left to the base class.
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QDir folder = QFileInfo(files.first()).absoluteDir();
            if (!folder.exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("The folder %1 does not exist.")
                                         .arg(QDir::toNativeSeparators(folder.path())));
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

bool TQtDialogs::ExecuteSave(QWidget* parent, TSaveDialog& dialog) {
    TSaveFileDialog files(parent, dialog.Title, dialog.FileName, dialog.Filter);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setFileMode(QFileDialog::AnyFile);
    // Qt appends this to a name typed without a suffix: with "csv", "run" comes back as "run.csv".
    files.setDefaultSuffix(dialog.DefaultExt);
    files.setSizeGripEnabled(true);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) {
        return false;
    }
    dialog.FileName = files.selectedFiles().first();
    return true;
}

bool TQtDialogs::AskText(QWidget* parent, const QString& title, const QString& label,
                         QString& text) {
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &accepted);
    // The flag, not the text, tells a cancel from an accepted empty answer.
    if (accepted) {
        text = answer;
    }
    return accepted;
}

bool TQtDialogs::ExecuteOpen(QWidget* parent, TSaveDialog& dialog) {
    QFileDialog files(parent, dialog.Title, dialog.FileName, dialog.Filter);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    // The file must already exist. DefaultExt plays no part when opening.
    files.setFileMode(QFileDialog::ExistingFile);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) {
        return false;
    }
    dialog.FileName = files.selectedFiles().first();
    return true;
}

bool TQtDialogs::ExecuteAddress(QWidget* parent, TAddressDialog& dialog) {
    TAddressBox box(dialog, parent);
    if (box.exec() != QDialog::Accepted) {
        return false;
    }
    dialog = box.Chosen();
    return true;
}

void TQtDialogs::ShowModal(QDialog& dialog) {
    dialog.exec();
}
