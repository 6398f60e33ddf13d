#pragma once

// Records a session: every byte the program reads from and writes to the port, as it happens,
// as lines of the session file (recording/SessionFormat.h), stamped by its own clock from the
// moment the file is opened. A line costs well under a microsecond and no allocation; the
// file is written at least once a second (recording/RecordingFile.h).

#include <QByteArrayView>
#include <QObject>
#include <QString>

#include "recording/MonotonicClock.h"
#include "recording/RecordingFile.h"
#include "recording/SessionFormat.h"

class TSessionWriter : public QObject {
    Q_OBJECT

public:
    // `clock` stamps the lines; tests pass their own.
    explicit TSessionWriter(TMonotonicClock clock = SteadyClock(), QObject* parent = nullptr);

    // Creates or empties `path`, writes the first line and starts the clock. False, with the
    // system's reason in `reason`, when the file cannot be created or written.
    bool Open(const QString& path, QString& reason);
    // True from a successful Open until Close or a refused write stopped the recording.
    bool IsRecording() const { return File.IsOpen(); }
    // The clock's reading at Open: the lines' time is the time since then.
    std::chrono::nanoseconds Started() const { return File.Started(); }
    // Records one read (Rx) or write (Tx) of `bytes`, stamped now. Nothing when `bytes` is
    // empty or the recording is not running.
    void Record(TSessionDirection direction, QByteArrayView bytes);
    // Records a marker stamped now, with `note` made one line (control characters become
    // spaces) and cut to MaxMarkerNoteLength bytes.
    void Mark(const QString& note);
    // Writes what is gathered and closes the file; a refused write stops the recording as any
    // other. The destructor closes the file too, but without a word on a refusal.
    void Close() { File.Close(); }

signals:
    // The recording stopped because the file system refused a write:
    // "Recording stopped: "<file>": <reason>". Emitted once.
    void Stopped(const QString& message);

private:
    TRecordingFile File;
};
