#include "recording/SessionReader.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "files/QuotedText.h"

namespace {

constexpr size_t ChunkSize = 64 * 1024;
// Beyond this many digits of whole seconds (about 30,000 years) the microseconds overflow.
constexpr size_t MaxWholeSecondDigits = 12;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// Seconds with any number of decimals; decimals beyond the sixth are dropped.
bool ParseTime(std::string_view text, std::chrono::microseconds& time) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() || whole.size() > MaxWholeSecondDigits || !AllDigits(whole) ||
        (point != std::string_view::npos && (fraction.empty() || !AllDigits(fraction)))) {
        return false;
    }
    int64_t us = 0;
    for (const char c : whole) {
        us = us * 10 + (c - '0');
    }
    for (size_t i = 0; i < 6; ++i) {
        us = us * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    time = std::chrono::microseconds(us);
    return true;
}

// The value of a lower-case hex digit, or -1.
int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A piece of a bad line for a message: control bytes escaped, cut at 20 characters.
QString Quoted(std::string_view text) {
    return QuotedBytes(text, 20);
}

// Splits a line at single spaces.
class TFields {
public:
    explicit TFields(std::string_view line) : Rest(line) {}
    bool HasMore() const { return More; }
    std::string_view Next() {
        const size_t space = Rest.find(' ');
        const std::string_view field = Rest.substr(0, space);
        More = space != std::string_view::npos;
        Rest = More ? Rest.substr(space + 1) : std::string_view{};
        return field;
    }

private:
    std::string_view Rest;
    bool More = true;
};

// Reads `line` into `event`; what is wrong with it otherwise.
QString ParseEvent(std::string_view line, TSessionEvent& event) {
    TFields fields(line);
    const std::string_view time = fields.Next();
    if (!ParseTime(time, event.Time)) {
        return QStringLiteral("bad time %1 (seconds expected, as 12.345678)").arg(Quoted(time));
    }
    if (!fields.HasMore()) {
        return QStringLiteral("no direction (rx or tx expected)");
    }
    const std::string_view direction = fields.Next();
    if (direction == "rx") {
        event.Direction = TSessionDirection::Rx;
    } else if (direction == "tx") {
        event.Direction = TSessionDirection::Tx;
    } else {
        return QStringLiteral("unknown direction %1 (rx or tx expected)").arg(Quoted(direction));
    }
    if (!fields.HasMore()) {
        return QStringLiteral("no bytes");
    }
    event.Bytes.resize(0);
    while (fields.HasMore()) {
        const std::string_view byte = fields.Next();
        const int high = byte.size() == 2 ? HexValue(byte[0]) : -1;
        const int low = byte.size() == 2 ? HexValue(byte[1]) : -1;
        if (high < 0 || low < 0) {
            return QStringLiteral("bad byte %1 (two lower-case hex digits expected)")
                .arg(Quoted(byte));
        }
        event.Bytes.append(char(high << 4 | low));
    }
    return {};
}

bool IsMarker(std::string_view line) {
    return line.starts_with(MarkerPrefix) ||
           line == MarkerPrefix.substr(0, MarkerPrefix.size() - 1);
}

// Reads a marker line, "# mark 12.345678 note" or "# mark 12.345678", into `event`.
QString ParseMarker(std::string_view line, TSessionEvent& event) {
    const std::string_view rest = line.substr(std::min(line.size(), MarkerPrefix.size()));
    const size_t space = rest.find(' ');
    const std::string_view time = rest.substr(0, space);
    if (!ParseTime(time, event.Time)) {
        return QStringLiteral("bad marker time %1 (seconds expected, as 12.345678)")
            .arg(Quoted(time));
    }
    event.Direction = TSessionDirection::Mark;
    const std::string_view note =
        space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    event.Bytes = QByteArray(note.data(), qsizetype(note.size()));
    return {};
}

std::string_view WithoutCarriageReturn(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// Opens `path` for reading. A FIFO is opened without waiting for a writer (a plain open would
// wait forever), then given `writerWait` to bring its first bytes.
bool OpenForReading(QFile& file, const QString& path, std::chrono::milliseconds writerWait,
                    QString& reason) {
    file.setFileName(path);
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) == 0 && S_ISFIFO(status.st_mode)) {
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, int(writerWait.count())) <= 0) {
            ::close(fd);
            reason = QStringLiteral(
                         "nothing was written to this FIFO in %1 s (no program writes "
                         "to it)")
                         .arg(double(writerWait.count()) / 1000);
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                       QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            reason = file.errorString();
            return false;
        }
        return true;
    }
#else
    (void)writerWait;
#endif
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

TSessionReader::TSessionReader() : Chunk(ChunkSize) {}

bool TSessionReader::Open(const QString& path, QString& error,
                          std::chrono::milliseconds writerWait) {
    File.close();
    Chunk.assign(ChunkSize, '\0');
    Begin = End = 0;
    AtEndOfFile = Done = false;
    Line = 0;
    QString reason;
    if (!OpenForReading(File, path, writerWait, reason)) {
        File.setFileName(path);
        error = FileName() + QStringLiteral(": ") + reason;
        return false;
    }
    std::string_view header;
    switch (NextLine(header, error)) {
        case TStep::Event:
            break;
        case TStep::End:
            // A session cut short before its first line feed.
            header = std::string_view(Chunk.data() + Begin, End - Begin);
            break;
        case TStep::Error:
            return false;
    }
    if (WithoutCarriageReturn(header) != SessionHeader) {
        error =
            FileName() +
            QStringLiteral(": line 1: not a dorvik session (the first line must be \"%1\")")
                .arg(QString::fromLatin1(SessionHeader.data(), qsizetype(SessionHeader.size())));
        return false;
    }
    return true;
}

TSessionReader::TStep TSessionReader::Next(TSessionEvent& event, QString& error) {
    if (Done) {
        return TStep::End;
    }
    std::string_view line;
    TStep step = NextLine(line, error);
    // Notes for people and tools are passed over; markers are read.
    while (step == TStep::Event && line.starts_with('#') &&
           !IsMarker(WithoutCarriageReturn(line))) {
        step = NextLine(line, error);
    }
    if (step == TStep::Event) {
        const std::string_view text = WithoutCarriageReturn(line);
        const QString wrong = IsMarker(text) ? ParseMarker(text, event) : ParseEvent(text, event);
        if (wrong.isEmpty()) {
            return TStep::Event;
        }
        error = FileName() + QStringLiteral(": line %1: ").arg(Line) + wrong;
        Done = true;
        return TStep::Error;
    }
    Done = true;
    return step;
}

TSessionReader::TStep TSessionReader::NextLine(std::string_view& line, QString& error) {
    for (;;) {
        const char* const begin = Chunk.data() + Begin;
        const auto* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', End - Begin));
        if (lineFeed != nullptr) {
            line = std::string_view(begin, size_t(lineFeed - begin));
            Begin += line.size() + 1;
            ++Line;
            return TStep::Event;
        }
        if (AtEndOfFile) {
            return TStep::End;
        }
        if (End - Begin > MaxLineLength) {
            ++Line;
            error = FileName() + QStringLiteral(
                                     ": line %1: no line feed in its first %2 bytes (a session "
                                     "line is short: is this a session?)")
                                     .arg(Line)
                                     .arg(MaxLineLength);
            return TStep::Error;
        }
        // Keep the start of the unfinished line and read on after it, in a larger chunk when
        // the line fills the whole chunk.
        std::memmove(Chunk.data(), begin, End - Begin);
        End -= Begin;
        Begin = 0;
        if (End == Chunk.size()) {
            Chunk.resize(Chunk.size() * 2);
        }
        const qint64 read = File.read(Chunk.data() + End, qint64(Chunk.size() - End));
        if (read < 0) {
            error = FileName() + QStringLiteral(": ") + File.errorString();
            return TStep::Error;
        }
        AtEndOfFile = read == 0;
        End += size_t(read);
    }
}

// The file's name for a message, quoted: a name given on the command line can hold anything.
QString TSessionReader::FileName() const {
    return QuotedText(QDir::toNativeSeparators(File.fileName()));
}
