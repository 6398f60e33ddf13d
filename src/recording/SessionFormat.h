#pragma once

// The session file, what the session writer and reader share: a first line "# dorvik session 1",
// then one line per read from or write to the port: seconds since the recording began with six
// decimals, "rx" or "tx", and the bytes in lower-case hex separated by single spaces,
// "12.345678 rx 10 00 e8 03 fb". Lines end in a line feed. docs/recording.md describes it.

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <string_view>

inline constexpr std::string_view SessionHeader = "# dorvik session 1";

enum class TSessionDirection : uint8_t {
    Rx,  // read from the port: what the rover sent
    Tx,  // written to the port: what the program sent
};

// One line of a session: one read or one write.
struct TSessionEvent {
    std::chrono::microseconds Time{0};  // since the recording began
    TSessionDirection Direction = TSessionDirection::Rx;
    QByteArray Bytes;  // never empty
};
