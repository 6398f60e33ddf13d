/*
 * Saves and loads the whole set of coefficients as a text file, and asks the rover to report or
 * take back its values. Saving takes the values from the rover model and tests the text with the
 * same reader that loading uses. Loading hands a complete, accepted set to the model and then
 * requests everything back. Those reports drive the marks on the entries: a report clears a mark,
 * a difference sets one, and typing clears it again.
 */
#include "app/handlers/CoefficientSetHandlers.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <array>

#include "app/dialogs/Dialogs.h"
#include "app/window/FormWidgets.h"
#include "files/QuotedText.h"
#include "files/WholeFile.h"
#include "rover/CoefficientSet.h"
#include "station/GroundStation.h"

namespace {
// Marks an entry the rover read back differently.
const QString DifferentStyle = QStringLiteral("QLineEdit { background: #ffd0d0; }");
}  // namespace

TCoefficientSetHandlers::TCoefficientSetHandlers(const TFormContext& context,
                                                 const TFrameWidgets& frame,
                                                 const TCoefficientPanelWidgets& panels)
    : C(context), Frame(frame), Panels(panels) {
    // This class has a dialog record of its own, so these replace the csv defaults once and need
    // no repeating; title and file name are set at each use.
    SetDialog.DefaultExt = QStringLiteral("txt");
    SetDialog.Filter = QStringLiteral("Coefficient sets (*.txt)");
    const TFrameWidgets& w = Frame;
    using H = TCoefficientSetHandlers;
    connect(w.FileSaveCoefficients, &QAction::triggered, this, &H::FileSaveCoefficientsClick);
    connect(w.FileLoadCoefficients, &QAction::triggered, this, &H::FileLoadCoefficientsClick);
    connect(w.FileReadAllCoefficients, &QAction::triggered, this, &H::FileReadAllCoefficientsClick);
    connect(w.FileRestoreRoverValues, &QAction::triggered, this, &H::FileRestoreRoverValuesClick);

    TRoverModel& rover = C.Station.Rover;
    // Both signals can concern the same index. A mark stays only when ReadBackDiffers comes after
    // the CoefficientReported for that value, since the report clears it.
    connect(&rover, &TRoverModel::CoefficientReported, this,
            [this](int index) { Unmark(EditOf(index)); });
    connect(&rover, &TRoverModel::ReadBackDiffers, this, &H::MarkDifference);
    for (int i = 0; i < CoefficientCount; ++i) {
        QLineEdit* edit = EditOf(i);
        // textEdited fires for the operator's typing but not for setText, so filling an entry from
        // a report does not pass through here.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { Unmark(edit); });
    }
}

QLineEdit* TCoefficientSetHandlers::EditOf(int index) const {
    const TCoefficientPanelWidgets& p = Panels;
    // The order is that of the coefficient indices and must match the Edits array in
    // TCoefficientHandlers, or marks would land on an entry other than the one the report filled.
    // The index is not checked.
    const std::array<QLineEdit*, CoefficientCount> edits = {
        p.b0Edit,  p.b1Edit,  p.a1Edit,  p.d0Edit,  p.d1Edit, p.c1Edit,  p.f0Edit,
        p.f1Edit,  p.e1Edit,  p.h0Edit,  p.h1Edit,  p.g1Edit, p.phiEdit, p.r10Edit,
        p.r11Edit, p.r12Edit, p.r20Edit, p.r21Edit, p.r22Edit};
    return edits[size_t(index)];
}

// The entry shows what the rover reads back, marked, with what was sent in its tooltip.
void TCoefficientSetHandlers::MarkDifference(int index, int16_t sent, int16_t read) {
    QLineEdit* edit = EditOf(index);
    edit->setStyleSheet(DifferentStyle);
    // For 120 sent and 100 read, the tooltip says "Sent 120; the rover reads back 100."
    edit->setToolTip(QStringLiteral("Sent %1; the rover reads back %2.").arg(sent).arg(read));
}

void TCoefficientSetHandlers::Unmark(QLineEdit* edit) {
    edit->setStyleSheet({});
    edit->setToolTip({});
}

// A set holds what was read from the rover (or typed since): before every value has been read
// there is no set to save, and a set that Load would refuse is saved only when the operator
// says so.
void TCoefficientSetHandlers::FileSaveCoefficientsClick() {
    const QString title = QStringLiteral("Save Coefficients");
    QStringList unread;
    TCoefficientValues values;
    for (int i = 0; i < CoefficientCount; ++i) {
        // RoverValue only answers whether this coefficient was ever read. The value saved is
        // Coefficient(i), which may have been changed since by an accepted entry.
        if (!C.Station.Rover.RoverValue(i)) {
            unread << QString::fromLatin1(CoefficientTable[size_t(i)].Mirror);
        }
        values[size_t(i)] = C.Station.Rover.Coefficient(i);
    }
    if (!unread.isEmpty()) {
        // With all of them unread a list of names would add nothing, so names are given only when
        // some have been read.
        const QString which =
            unread.size() == CoefficientCount
                ? QStringLiteral("The coefficients have not been read from the rover yet.")
                : QStringLiteral("These coefficients have not been read from the rover yet: %1.")
                      .arg(unread.join(QStringLiteral(", ")));
        if (C.Dialogs.Offer(C.Window, title, which + QStringLiteral("\nRead them, then save."),
                            QStringLiteral("Read All Coefficients"))) {
            // This only sends the requests. The replies arrive later, so the save ends here and
            // the operator starts it again once the values are in.
            FileReadAllCoefficientsClick();
        }
        return;
    }
    // The text is fixed before the dialogs below open. Reports that arrive while the operator
    // chooses a file do not alter what is written, so the file holds exactly the set that was
    // checked.
    const std::string text = CoefficientSetText(values);
    const TCoefficientSetRead check = ReadCoefficientSet(text);
    // Without Values the reader refused the text. Declining the offer ends the save before a file
    // is chosen.
    if (!check.Values &&
        !C.Dialogs.Offer(C.Window, title,
                         QStringLiteral("Load Coefficients will refuse this set as it is:\n%1\n"
                                        "Save it all the same?")
                             .arg(QString::fromStdString(check.Error)),
                         QStringLiteral("Save"))) {
        return;
    }
    SetDialog.Title = title;
    SetDialog.FileName.clear();
    if (!C.Dialogs.ExecuteSave(C.Window, SetDialog)) {
        return;
    }
    QString reason;
    if (!WriteWholeFile(SetDialog.FileName, QByteArray::fromStdString(text), reason)) {
        C.Dialogs.ShowMessage(
            C.Window, QStringLiteral("Error"),
            QStringLiteral("Cannot write %1: %2")
                .arg(QuotedText(QDir::toNativeSeparators(SetDialog.FileName)), reason));
    }
}

// A set is checked whole before anything is sent; the read requests that follow fill the
// dialogs and check what the rover took.
void TCoefficientSetHandlers::FileLoadCoefficientsClick() {
    SetDialog.Title = QStringLiteral("Load Coefficients");
    SetDialog.FileName.clear();
    if (!C.Dialogs.ExecuteOpen(C.Window, SetDialog)) {
        return;
    }
    QByteArray bytes;
    QString reason;
    // One byte beyond the limit is asked for, so a file that is too long can be told from one of
    // exactly the permitted length: with a limit of 100, the first yields 101 bytes and the second
    // 100.
    if (!ReadFileStart(SetDialog.FileName, MaxCoefficientSetBytes + 1, bytes, reason)) {
        C.Dialogs.ShowMessage(
            C.Window, QStringLiteral("Error"),
            QStringLiteral("Cannot read %1: %2")
                .arg(QuotedText(QDir::toNativeSeparators(SetDialog.FileName)), reason));
        return;
    }
    // The view borrows the storage of `bytes`, which must stay unchanged while the set is read.
    const TCoefficientSetRead set =
        ReadCoefficientSet(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!set.Values) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"), QString::fromStdString(set.Error));
        return;
    }
    C.Station.Rover.UploadAll(*set.Values);
    C.Station.Rover.RequestAllCoefficients();
}

void TCoefficientSetHandlers::FileReadAllCoefficientsClick() {
    C.Station.Rover.RequestAllCoefficients();
}

void TCoefficientSetHandlers::FileRestoreRoverValuesClick() {
    const std::vector<int> unread = C.Station.Rover.RestoreRoverValues();
    // RestoreRoverValues returns the indices it had no rover value for. With 4 of the 19 unread,
    // 15 were restored and are worth reading back; with all 19 unread nothing was, so no request
    // is made. The request goes out before the message box, which would otherwise hold it up.
    if (unread.size() < size_t(CoefficientCount)) {
        C.Station.Rover.RequestAllCoefficients();
    }
    if (!unread.empty()) {
        QStringList names;
        for (int index : unread) {
            names << QString::fromLatin1(CoefficientTable[size_t(index)].Mirror);
        }
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Restore Rover Values"),
                              QStringLiteral("Not read from the rover yet, so left alone: %1.")
                                  .arg(names.join(QStringLiteral(", "))));
    }
}
