/*
 * Connects the acquisition buttons and trigger choice to the station's acquisition object, and
 * writes the captured data to a file on request. Start and Stop swap which of the two buttons is
 * visible and switch saving off and on, so a save is offered only while stopped. The save dialog's
 * settings live in the frame and are shared, so they are set again before each use.
 */
#include "app/handlers/AcquisitionHandlers.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/dialogs/Dialogs.h"
#include "app/widgets/MemoView.h"
#include "app/widgets/RadioGroup.h"
#include "app/window/FormWidgets.h"
#include "files/WholeFile.h"
#include "station/GroundStation.h"

TAcquisitionHandlers::TAcquisitionHandlers(const TFormContext& context, TFrameWidgets& frame,
                                           const TLeftColumnWidgets& left)
    : C(context),
      Frame(frame),
      Left(left),
      Memo(new TMemoView(C.Station.Acquisition.Memo(), Left.AcquireMemo, this)) {
    // The memo view above is built from C and Left, so both must stay declared ahead of Memo in
    // the class.
    const TLeftColumnWidgets& w = Left;
    using H = TAcquisitionHandlers;
    connect(w.AcquisitionStartBtn, &QPushButton::clicked, this, &H::AcquisitionStartBtnClick);
    connect(w.AcquisitionStopBtn, &QPushButton::clicked, this, &H::AcquisitionStopBtnClick);
    connect(w.SaveAcquisitionBtn, &QPushButton::clicked, this, &H::SaveAcquisitionBtnClick);
    // The trigger has no handler of its own: the next sample is drawn as it says.
    TRadioGroup* trigger = w.TriggerRadioGroup;
    for (int i = 0; i < 2; ++i) {
        // The group's index is read afresh, so the signal from the button going off and the one
        // from the button going on both pass on the current choice.
        connect(trigger->Item(i), &QRadioButton::toggled, this,
                [this, trigger] { C.Station.Acquisition.SetTrigger(trigger->ItemIndex()); });
    }
    // The signals report changes only, so the choice already showing is passed on once here.
    C.Station.Acquisition.SetTrigger(trigger->ItemIndex());
}

TAcquisitionHandlers::~TAcquisitionHandlers() = default;

// The look changes at once; the rover's own report of its mode, when it comes, confirms it.
void TAcquisitionHandlers::AcquisitionStartBtnClick() {
    const TLeftColumnWidgets& w = Left;
    w.AcquisitionStartBtn->hide();
    w.AcquisitionStopBtn->show();
    w.SaveAcquisitionBtn->setEnabled(false);
    C.Station.Acquisition.Start();
}

void TAcquisitionHandlers::AcquisitionStopBtnClick() {
    const TLeftColumnWidgets& w = Left;
    w.AcquisitionStopBtn->hide();
    w.AcquisitionStartBtn->show();
    w.SaveAcquisitionBtn->setEnabled(true);
    C.Station.Acquisition.Stop();
}

void TAcquisitionHandlers::SaveAcquisitionBtnClick() {
    TSaveDialog& dialog = Frame.SaveDialog;
    dialog.Title = QStringLiteral("Save As");
    // Clearing the name keeps an earlier user of the shared dialog from having its file proposed
    // here.
    dialog.FileName.clear();
    if (!C.Dialogs.ExecuteSave(C.Window, dialog)) {
        return;
    }
    QString reason;
    // The CSV bytes are taken after the dialog closes, so they reflect the acquisition at that
    // moment.
    if (!WriteWholeFile(dialog.FileName, C.Station.Acquisition.CsvBytes(), reason)) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"),
                              QStringLiteral("Cannot create file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(dialog.FileName), reason));
    }
}
