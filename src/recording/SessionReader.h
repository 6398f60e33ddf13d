#pragma once

// Reads a session file (recording/SessionFormat.h) one event at a time, without holding more
// of the file in memory than its longest line: an hour's session is tens of megabytes.

#include <QFile>
#include <QString>
#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

#include "recording/SessionFormat.h"

class TSessionReader {
public:
    enum class TStep {
        Event,  // `event` holds the next line's read or write
        End,    // no whole line is left
        Error,  // a line is not of the format, or the file cannot be read; `error` says which
    };

    // The longest line taken: far beyond any read or write of the program (a read is at most a
    // packet, a write at most the 100-byte queue), so an endless input without a line feed
    // (/dev/zero, a file that is no session) is refused with little memory.
    static constexpr size_t MaxLineLength = 1024 * 1024;
    // How much of the file one read asks for; the lines are parsed where the read put them.
    static constexpr size_t BlockSize = 64 * 1024;
    // How long Open waits for a FIFO's writer to write something.
    static constexpr std::chrono::milliseconds WriterWait{10'000};

    TSessionReader();
    TSessionReader(const TSessionReader&) = delete;
    TSessionReader& operator=(const TSessionReader&) = delete;

    // Opens `path` and reads its first line, which must be "# dorvik session 1". False, with
    // "<file>: <reason>" or "<file>: line 1: ..." in `error`, otherwise. The file is opened
    // once and read in one pass, so a pipe works (`--replay <(zcat s.gz)`); a FIFO that
    // nothing writes to within `writerWait` is refused.
    bool Open(const QString& path, QString& error,
              std::chrono::milliseconds writerWait = WriterWait);
    // Reads the next line into `event`. A last line without a line feed is a line that the end
    // of a recording cut short, and is passed over as if it were not there. Any other line
    // that is not of the format is an Error with "<file>: line <n>: <what is wrong>".
    // Nothing is read after End or Error.
    TStep Next(TSessionEvent& event, QString& error);
    // The number of the line last read: after an Error, the line that is wrong.
    qint64 LineNumber() const { return Line; }

private:
    // The next line without its line end; End when no whole line is left.
    TStep NextLine(std::string_view& line, QString& error);
    QString FileName() const;

    QFile File;
    std::vector<char> Chunk;  // bytes read and not yet taken: [Begin, End)
    size_t Begin = 0;
    size_t End = 0;
    size_t Searched = 0;  // [Begin, Searched) holds no line feed
    bool AtEndOfFile = false;
    bool Done = false;  // End or Error was returned
    qint64 Line = 0;
};
