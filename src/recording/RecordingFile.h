#pragma once

// A text file that a recording appends whole lines to while the program runs. The lines are
// gathered in memory and written at least once a second and when the file is closed, so that
// a line costs its writer a copy into memory, not a system call. When the file system refuses
// a write (a full disk, a folder that has gone), the recording stops for good: the file keeps
// every whole line written before and nothing after, and Stopped says why, once.

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

#include "recording/MonotonicClock.h"

class TRecordingFile : public QObject {
    Q_OBJECT

public:
    // No line waits longer than this in memory, as far as the event loop runs or lines come.
    static constexpr std::chrono::milliseconds FlushInterval{1000};

    // `clock` tells the time since Open and when the gathered lines are due.
    explicit TRecordingFile(TMonotonicClock clock = SteadyClock(), QObject* parent = nullptr);
    // Writes the gathered lines and closes the file, without a word when the write is refused
    // (Close first to hear of it).
    ~TRecordingFile() override;
    TRecordingFile(const TRecordingFile&) = delete;
    TRecordingFile& operator=(const TRecordingFile&) = delete;

    // Creates `path`, or empties it, writes `firstLine` and a line feed to it at once and starts
    // the time; the file is locked for this recording until it is closed (LockExclusively).
    // False, with the system's reason in `reason` and nothing left open, when the file cannot
    // be created, is in use by another recording, or the first line cannot be written.
    bool Open(const QString& path, std::string_view firstLine, QString& reason);
    // True from a successful Open until Close or a refused write.
    bool IsOpen() const { return File.isOpen(); }
    // The time since Open by the clock.
    std::chrono::nanoseconds Elapsed() const { return Clock() - Start; }
    // The clock's reading at Open.
    std::chrono::nanoseconds Started() const { return Start; }

    // Room for one line of at most `maxBytes` bytes, line feed included, or nullptr when the
    // file is not open (or a write that made room was refused). The caller writes the line
    // there and passes its length to CommitLine; the pointer is good until then.
    char* LineSpace(size_t maxBytes);
    // Takes the `bytes` written at LineSpace as one line; they must end in a line feed.
    // Writes the gathered lines when the oldest of them has waited FlushInterval.
    void CommitLine(size_t bytes);

    // Writes the gathered lines now.
    void Flush();
    // Writes the gathered lines and closes the file; a refused write stops it as any other.
    void Close();

signals:
    // The file system refused a write: "Recording stopped: "<file>": <reason>" (QuotedText).
    // Emitted once; the
    // file is closed by then.
    void Stopped(const QString& message);

private:
    bool WriteGathered(QString& reason);
    void KeepWholeLines(qint64 writtenOfGathered);
    void Stop(const QString& reason);

    TMonotonicClock Clock;
    std::chrono::nanoseconds Start{0};
    std::chrono::nanoseconds OldestGathered{0};  // when the first gathered line came
    QFile File;
    qint64 FileLength = 0;    // bytes of whole lines in the file
    std::vector<char> Lines;  // gathered lines in the first `Gathered` bytes
    size_t Gathered = 0;
    QTimer FlushTimer;
};
