#include "recording/SessionReader.h"

#include <QDir>
#include <algorithm>
#include <array>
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

// Beyond this many digits of whole seconds (about 30,000 years) the microseconds overflow.
constexpr size_t MaxWholeSecondDigits = 12;
constexpr int MicrosecondDigits = 6;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of each lower-case hex digit, -1 for any other byte.
constexpr std::array<int8_t, 256> HexValues = [] {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c) {
        values[size_t(c)] = int8_t(c - '0');
    }
    for (int c = 'a'; c <= 'f'; ++c) {
        values[size_t(c)] = int8_t(c - 'a' + 10);
    }
    return values;
}();

int HexValue(char c) {
    return HexValues[static_cast<unsigned char>(c)];
}

// The field of `line` that starts at `at`: up to the next space or the line's end.
std::string_view FieldAt(std::string_view line, size_t at) {
    const std::string_view rest = line.substr(at);
    return rest.substr(0, rest.find(' '));
}

// The time at the start of `text`: seconds with any number of decimals, those beyond the sixth
// dropped, followed by a space or the end of `text`; `end` is where it stops. False when the
// first field of `text` is no such time.
bool ReadTime(std::string_view text, size_t& end, std::chrono::microseconds& time) {
    size_t i = 0;
    uint64_t us = 0;  // wraps harmlessly when there are too many digits: refused below
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        us = us * 10 + uint64_t(text[i] - '0');
    }
    if (i == 0 || i > MaxWholeSecondDigits) {
        return false;
    }
    int decimals = 0;
    if (i < text.size() && text[i] == '.') {
        const size_t first = ++i;
        // Six decimals, as the program writes them, taken at once.
        if (text.size() - i >= 6 && IsDigit(text[i]) && IsDigit(text[i + 1]) &&
            IsDigit(text[i + 2]) && IsDigit(text[i + 3]) && IsDigit(text[i + 4]) &&
            IsDigit(text[i + 5])) {
            us = us * 1'000'000 + uint64_t(text[i] - '0') * 100'000 +
                 uint64_t(text[i + 1] - '0') * 10'000 + uint64_t(text[i + 2] - '0') * 1'000 +
                 uint64_t(text[i + 3] - '0') * 100 + uint64_t(text[i + 4] - '0') * 10 +
                 uint64_t(text[i + 5] - '0');
            decimals = MicrosecondDigits;
            i += 6;
        }
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            if (decimals < MicrosecondDigits) {
                us = us * 10 + uint64_t(text[i] - '0');
                ++decimals;
            }
        }
        if (i == first) {
            return false;
        }
    }
    if (i < text.size() && text[i] != ' ') {
        return false;
    }
    for (; decimals < MicrosecondDigits; ++decimals) {
        us *= 10;
    }
    time = std::chrono::microseconds(int64_t(us));
    end = i;
    return true;
}

// A piece of a bad line for a message: control bytes escaped, cut at 20 characters.
QString Quoted(std::string_view text) {
    return QuotedBytes(text, 20);
}

// Decodes the bytes of `line` from `at` on, "10 00 e8", into `bytes`, written in place: an
// event's array is reused from line to line. What is wrong with them otherwise.
QString ReadBytes(std::string_view line, size_t at, QByteArray& bytes) {
    // Every byte but the last takes three characters: so many bytes, if the line is right.
    bytes.resize(qsizetype((line.size() - at + 1) / 3));
    char* out = bytes.data();
    const char* const begin = out;
    const char* p = line.data() + at;
    const char* const end = line.data() + line.size();
    for (;;) {
        const ptrdiff_t left = end - p;
        const int high = left >= 2 ? HexValue(p[0]) : -1;
        const int low = left >= 2 ? HexValue(p[1]) : -1;
        if (high < 0 || low < 0 || (left > 2 && p[2] != ' ')) {
            bytes.resize(qsizetype(out - begin));
            return QStringLiteral("bad byte %1 (two lower-case hex digits expected)")
                .arg(Quoted(FieldAt(line, size_t(p - line.data()))));
        }
        *out++ = char(high << 4 | low);
        if (left == 2) {
            return {};
        }
        p += 3;
    }
}

// Reads `line`, "12.345678 rx 10 00 e8", into `event`; what is wrong with it otherwise.
QString ParseEvent(std::string_view line, TSessionEvent& event) {
    size_t at = 0;
    if (!ReadTime(line, at, event.Time)) {
        return QStringLiteral("bad time %1 (seconds expected, as 12.345678)")
            .arg(Quoted(FieldAt(line, 0)));
    }
    if (at == line.size()) {
        return QStringLiteral("no direction (rx or tx expected)");
    }
    ++at;
    const std::string_view start = line.substr(at, 3);
    if (start == "rx " || start == "tx ") {
        event.Direction = start[0] == 'r' ? TSessionDirection::Rx : TSessionDirection::Tx;
        return ReadBytes(line, at + 3, event.Bytes);
    }
    const std::string_view direction = FieldAt(line, at);
    if (direction == "rx" || direction == "tx") {
        return QStringLiteral("no bytes");
    }
    return QStringLiteral("unknown direction %1 (rx or tx expected)").arg(Quoted(direction));
}

bool IsMarker(std::string_view line) {
    return line.starts_with(MarkerPrefix) ||
           line == MarkerPrefix.substr(0, MarkerPrefix.size() - 1);
}

// Reads a marker line, "# mark 12.345678 note" or "# mark 12.345678", into `event`.
QString ParseMarker(std::string_view line, TSessionEvent& event) {
    const std::string_view rest = line.substr(std::min(line.size(), MarkerPrefix.size()));
    size_t end = 0;
    if (!ReadTime(rest, end, event.Time)) {
        return QStringLiteral("bad marker time %1 (seconds expected, as 12.345678)")
            .arg(Quoted(FieldAt(rest, 0)));
    }
    event.Direction = TSessionDirection::Mark;
    const std::string_view note = end == rest.size() ? std::string_view{} : rest.substr(end + 1);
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

TSessionReader::TSessionReader() : Chunk(BlockSize) {}

bool TSessionReader::Open(const QString& path, QString& error,
                          std::chrono::milliseconds writerWait) {
    File.close();
    Chunk.assign(BlockSize, '\0');
    Begin = End = Searched = 0;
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
        const auto* lineFeed =
            static_cast<const char*>(std::memchr(Chunk.data() + Searched, '\n', End - Searched));
        const size_t length = lineFeed != nullptr ? size_t(lineFeed - begin) : End - Begin;
        if (length > MaxLineLength) {
            // Refused whether its line feed has been read yet or not: the bound does not
            // depend on where the reads fall.
            ++Line;
            error = FileName() + QStringLiteral(
                                     ": line %1: no line feed in its first %2 bytes (a session "
                                     "line is short: is this a session?)")
                                     .arg(Line)
                                     .arg(MaxLineLength);
            return TStep::Error;
        }
        if (lineFeed != nullptr) {
            line = std::string_view(begin, length);
            Begin += length + 1;
            Searched = Begin;
            ++Line;
            return TStep::Event;
        }
        if (AtEndOfFile) {
            return TStep::End;
        }
        // Keep the start of the unfinished line and read on after it, in a larger chunk when
        // the line fills the whole chunk.
        std::memmove(Chunk.data(), begin, End - Begin);
        End -= Begin;
        Begin = 0;
        Searched = End;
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
