#pragma once

// A session being recorded: every byte the packet link reads from and writes to its port, as
// it happens, into a session file.

#include <QObject>
#include <QString>

#include "recording/SessionWriter.h"

class TPacketLink;

class TSessionRecording : public QObject {
    Q_OBJECT
public:
    explicit TSessionRecording(TPacketLink& link, QObject* parent = nullptr);

    // Starts recording into `path` (created or emptied). False, with the system's reason in
    // `reason`, when the file cannot be written; a recording already running goes on.
    bool Start(const QString& path, QString& reason);
    // Writes what is gathered and closes the file.
    void Stop();
    bool IsRecording() const { return Writer && Writer->IsRecording(); }
    // The time since the last Start, by the steady clock the lines are stamped with (also once
    // the recording stopped): the time of a line recorded now.
    std::chrono::nanoseconds Elapsed() const { return SteadyClock()() - Origin; }
    // Marks this moment of the recording with `note` (may be empty); nothing when not recording.
    void Mark(const QString& note);

signals:
    // The file system refused a write and the recording stopped: "Recording stopped: ...".
    void Stopped(const QString& message);

private:
    TPacketLink& Link;
    std::unique_ptr<TSessionWriter> Writer;
    std::chrono::nanoseconds Origin{0};
};
