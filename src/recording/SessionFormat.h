#pragma once

// The session file, what the session writer and reader share: a first line "# dorvik session 1",
// then one line per read from or write to the port: seconds since the recording began with six
// decimals, "rx" or "tx", and the bytes in lower-case hex separated by single spaces,
// "12.345678 rx 10 00 e8 03 fb". Lines end in a line feed. A line that starts with "#" after
// the first is a note for people and tools, skipped by readers that do not know it; one such
// line, "# mark 12.345678 note", marks a moment the operator chose. docs/recording.md
// describes it.

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <string_view>

inline constexpr std::string_view SessionHeader = "# dorvik session 1";
inline constexpr std::string_view MarkerPrefix = "# mark ";
// A marker's note is one line of at most this many bytes of UTF-8.
inline constexpr qsizetype MaxMarkerNoteLength = 200;

enum class TSessionDirection : uint8_t {
    Rx,    // read from the port: what the rover sent
    Tx,    // written to the port: what the program sent
    Mark,  // a marker the operator set; its note, UTF-8, is in the bytes (maybe empty)
};

// One line of a session: one read or one write.
struct TSessionEvent {
    std::chrono::microseconds Time{0};  // since the recording began
    TSessionDirection Direction = TSessionDirection::Rx;
    QByteArray Bytes;  // never empty for a read or a write
};
