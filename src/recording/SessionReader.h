#pragma once

// Reads a session file (recording/SessionFormat.h) one event at a time, without holding more
// of the file in memory than its longest line: an hour's session is tens of megabytes.

#include <QFile>
#include <QString>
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

    TSessionReader();
    TSessionReader(const TSessionReader&) = delete;
    TSessionReader& operator=(const TSessionReader&) = delete;

    // Opens `path` and reads its first line, which must be "# dorvik session 1". False, with
    // "<file>: <reason>" or "<file>: line 1: ..." in `error`, otherwise.
    bool Open(const QString& path, QString& error);
    // Reads the next line into `event`. A last line without a line feed is a line that the end
    // of a recording cut short, and is passed over as if it were not there. Any other line
    // that is not of the format is an Error with "<file>: line <n>: <what is wrong>".
    // Nothing is read after End or Error.
    TStep Next(TSessionEvent& event, QString& error);

private:
    // The next line without its line end; End when no whole line is left.
    TStep NextLine(std::string_view& line, QString& error);
    QString FileName() const;

    QFile File;
    std::vector<char> Chunk;  // bytes read and not yet taken: [Begin, End)
    size_t Begin = 0;
    size_t End = 0;
    bool AtEndOfFile = false;
    bool Done = false;  // End or Error was returned
    qint64 LineNumber = 0;
};
