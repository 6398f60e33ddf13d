/*
 * Builds each session line in place, in space borrowed from the recording file. Record and Mark
 * reserve the longest length their line can have, write through a moving pointer and commit only
 * the length used. When the file gives no space, the line is dropped.
 */
#include "recording/SessionWriter.h"

#include <algorithm>
#include <utility>

#include "recording/SecondsText.h"

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Time, direction, three characters a byte and the line feed.
size_t MaxLineLength(qsizetype byteCount) {
    // For three bytes the direction takes 3, the hex 9 and the line feed 1: 13 characters beyond
    // the time.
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

void TSessionWriter::Mark(const QString& note) {
    QString oneLine = note;
    // A line feed kept in the note would split the marker into two lines of the file.
    for (QChar& c : oneLine) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = u' ';
        }
    }
    QByteArray text = oneLine.trimmed().toUtf8();
    if (text.size() > MaxMarkerNoteLength) {
        // Cut before a continuation byte's character, not inside it.
        qsizetype cut = MaxMarkerNoteLength;
        // If the limit falls on the third byte of a three-byte character, the cut moves back two,
        // to its first byte, and the whole character goes.
        while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.truncate(cut);
    }
    const size_t length = MarkerPrefix.size() + MaxSecondsTextLength + 1 + size_t(text.size()) + 1;
    char* const line = File.LineSpace(length);
    if (line == nullptr) {
        return;
    }
    char* out = std::copy(MarkerPrefix.begin(), MarkerPrefix.end(), line);
    out = WriteSeconds(out, std::chrono::duration_cast<std::chrono::microseconds>(File.Elapsed()));
    if (!text.isEmpty()) {
        *out++ = ' ';
        out = std::copy(text.begin(), text.end(), out);
    }
    *out++ = '\n';
    File.CommitLine(size_t(out - line));
}

void TSessionWriter::Record(TSessionDirection direction, QByteArrayView bytes) {
    // The reader refuses an rx or tx line without bytes.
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
        // Unsigned, so that a byte from 0x80 up gives no negative index when shifted.
        const auto b = static_cast<uint8_t>(c);
        *out++ = ' ';
        *out++ = HexDigits[b >> 4];
        *out++ = HexDigits[b & 0x0F];
    }
    *out++ = '\n';
    File.CommitLine(size_t(out - line));
}
