/*
 * Runs two independent recordings, one of the link's session and one of the rover's telemetry,
 * from the File menu or the command line. Each start passes through StartSession or
 * StartTelemetry, which refuse a path that conflicts with the replayed file, report failures and
 * refresh the menu. The recorders themselves hold the state; ShowState only copies it to the menu
 * items.
 */
#include "app/handlers/RecordingHandlers.h"

#include <QAction>
#include <QDir>

#include "app/dialogs/Dialogs.h"
#include "app/handlers/ReplayedFile.h"
#include "app/window/FormWidgets.h"
#include "files/QuotedText.h"
#include "station/GroundStation.h"

TRecordingHandlers::TRecordingHandlers(const TFormContext& context, const TFrameWidgets& frame,
                                       const QString& replayedFile)
    : C(context),
      Frame(frame),
      ReplayedFile(replayedFile),
      Session(C.Station.Link),
      Telemetry(C.Station.Rover) {
    SessionDialog.Title = QStringLiteral("Record Session");
    SessionDialog.DefaultExt = QStringLiteral("session");
    SessionDialog.Filter = QStringLiteral("Dorvik sessions (*.session)");
    TelemetryDialog.Title = QStringLiteral("Record Telemetry");
    const TFrameWidgets& w = Frame;
    using H = TRecordingHandlers;
    connect(w.FileRecordSession, &QAction::triggered, this, &H::FileRecordSessionClick);
    connect(w.FileStopRecording, &QAction::triggered, this, &H::FileStopRecordingClick);
    connect(w.FileMark, &QAction::triggered, this, &H::FileMarkClick);
    connect(w.FileRecordTelemetry, &QAction::triggered, this, &H::FileRecordTelemetryClick);
    connect(w.FileStopTelemetry, &QAction::triggered, this, &H::FileStopTelemetryClick);
    // Both recorders report through ShowError, so a recording that ends this way also has its menu
    // items disabled.
    connect(&Session, &TSessionRecording::Stopped, this, &H::ShowError);
    connect(&Telemetry, &TTelemetryRecording::Stopped, this, &H::ShowError);
    ShowState();
}

void TRecordingHandlers::StartFromCommandLine(const QString& sessionFile,
                                              const QString& telemetryFile) {
    // The session goes first because the telemetry is then started beside it and is handed the
    // Session object.
    if (!sessionFile.isEmpty()) {
        StartSession(sessionFile);
    }
    if (!telemetryFile.isEmpty()) {
        StartTelemetry(telemetryFile, true);  // started together, the two files keep one time
    }
}

void TRecordingHandlers::FileRecordSessionClick() {
    // Cleared so that the previous recording's name is not offered again, which could lead to
    // writing over it.
    SessionDialog.FileName.clear();
    if (C.Dialogs.ExecuteSave(C.Window, SessionDialog)) {
        StartSession(SessionDialog.FileName);
    }
}

void TRecordingHandlers::FileStopRecordingClick() {
    Session.Stop();
    ShowState();
}

// The marker is the moment the note is given (Ctrl+M, Enter marks at once without one).
void TRecordingHandlers::FileMarkClick() {
    QString note;
    // Without a session being recorded the question is not even asked. Cancelling it marks
    // nothing, whereas an empty note still marks.
    if (Session.IsRecording() &&
        C.Dialogs.AskText(C.Window, QStringLiteral("Mark"),
                          QStringLiteral("Note for this moment (may be empty):"), note)) {
        Session.Mark(note);
    }
}

void TRecordingHandlers::FileRecordTelemetryClick() {
    TelemetryDialog.FileName.clear();
    if (C.Dialogs.ExecuteSave(C.Window, TelemetryDialog)) {
        StartTelemetry(TelemetryDialog.FileName);
    }
}

void TRecordingHandlers::FileStopTelemetryClick() {
    Telemetry.Stop();
    ShowState();
}

void TRecordingHandlers::StartSession(const QString& path) {
    QString reason = ReplayedFileRefusal(path, ReplayedFile);
    // `reason` serves both steps: a refusal already in it skips Start, so the refused path is
    // never opened for recording; otherwise Start fills it in when it fails.
    if (!reason.isEmpty() || !Session.Start(path, reason)) {
        ShowError(QStringLiteral("Cannot record the session in %1: %2")
                      .arg(QuotedText(QDir::toNativeSeparators(path)), reason));
    }
    ShowState();
}

void TRecordingHandlers::StartTelemetry(const QString& path, bool besideSession) {
    QString reason = ReplayedFileRefusal(path, ReplayedFile);
    // The same order as in StartSession: the refusal is tested before either way of starting, so
    // it holds for both. The choice between them affects only how the recorder is started, not how
    // a failure is reported.
    if (!reason.isEmpty() || !(besideSession ? Telemetry.StartBeside(Session, path, reason)
                                             : Telemetry.Start(path, reason))) {
        ShowError(QStringLiteral("Cannot record the telemetry in %1: %2")
                      .arg(QuotedText(QDir::toNativeSeparators(path)), reason));
    }
    ShowState();
}

void TRecordingHandlers::ShowError(const QString& text) {
    // The items are updated before the message, so the menu already shows the recording's true
    // state while the box is up.
    ShowState();
    C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"), text);
}

// Must follow every start and stop, as nothing else here updates these items. Marks go into the
// session, so that item follows the session alone, whatever the telemetry does.
void TRecordingHandlers::ShowState() {
    Frame.FileStopRecording->setEnabled(Session.IsRecording());
    Frame.FileMark->setEnabled(Session.IsRecording());
    Frame.FileStopTelemetry->setEnabled(Telemetry.IsRecording());
}
