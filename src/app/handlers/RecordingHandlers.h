#pragma once

// Recording in the window: File > Record Session... and Record Telemetry... with their Stop
// items, and the recordings asked for on the command line.

#include <QObject>
#include <QString>

#include "app/dialogs/SaveDialog.h"
#include "app/handlers/FormContext.h"

struct TFrameWidgets;
#include "recording/SessionRecording.h"
#include "recording/TelemetryRecording.h"

class TRecordingHandlers : public QObject {
    Q_OBJECT
public:
    // `replayedFile`: the session the window replays (empty: none), which no recording may
    // write.
    TRecordingHandlers(const TFormContext& context, const TFrameWidgets& frame,
                       const QString& replayedFile = {});

    // Starts recording into the files given (empty: none), as the menu items would; a file
    // that cannot be written is reported in a box.
    void StartFromCommandLine(const QString& sessionFile, const QString& telemetryFile);

    void FileRecordSessionClick();
    void FileStopRecordingClick();
    // Marks this moment of the session being recorded, with a note the operator may type.
    void FileMarkClick();
    void FileRecordTelemetryClick();
    void FileStopTelemetryClick();

private:
    void StartSession(const QString& path);
    // Beside the session: with the session's time, when it records (TTelemetryRecording).
    void StartTelemetry(const QString& path, bool besideSession = false);
    void ShowError(const QString& text);
    void ShowState();  // the Stop items are enabled while their recording runs

    TFormContext C;
    const TFrameWidgets& Frame;
    QString ReplayedFile;
    TSessionRecording Session;
    TTelemetryRecording Telemetry;
    TSaveDialog SessionDialog;
    TSaveDialog TelemetryDialog;
};
