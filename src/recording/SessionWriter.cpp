/*
 * Formats each read or write as one text line, directly in space lent by the recording file.
 * Record asks for the longest length the line can have, fills it in and commits the length really
 * used.
 */
#include "recording/SessionWriter.h"

#include <utility>

#include "recording/SecondsText.h"

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Time, direction, three characters a byte and the line feed.
size_t MaxLineLength(qsizetype byteCount) {
    // Apart from the time, two bytes need at most 3 + 6 + 1 = 10 characters, as in " rx a5 0f" and
    // the line feed.
    return MaxSecondsTextLength + 3 + 3 * size_t(byteCount) + 1;
}

}  // namespace

TSessionWriter::TSessionWriter(TMonotonicClock clock, QObject* parent)
    : QObject(parent), File(std::move(clock)) {
    connect(&File, &TRecordingFile::Stopped, this, &TSessionWriter::Stopped);
}

bool TSessionWriter::Open(const QString& path, QString& reason) {
    return File.Open(path, SessionHeader, reason);
}

void TSessionWriter::Record(TSessionDirection direction, QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    char* const line = File.LineSpace(MaxLineLength(bytes.size()));
    if (line == nullptr) {
        return;
    }
    char* out =
        WriteSeconds(line, std::chrono::duration_cast<std::chrono::microseconds>(File.Elapsed()));
    *out++ = ' ';
    *out++ = direction == TSessionDirection::Rx ? 'r' : 't';
    *out++ = 'x';
    for (const char c : bytes) {
        // Where char is signed, 0xA5 would be negative and so would the index from the shift;
        // unsigned, it gives 10 and 5.
        const auto b = static_cast<uint8_t>(c);
        *out++ = ' ';
        *out++ = HexDigits[b >> 4];
        *out++ = HexDigits[b & 0x0F];
    }
    *out++ = '\n';
    File.CommitLine(size_t(out - line));
}
