#pragma once

// Session files as the tests write them: the rover's greeting, and lines of packets read.

#include <QByteArray>
#include <QString>

#include "recording/SessionReader.h"
#include "support/PacketBytes.h"

// The rover answers the greeting, reports its version and its name: the lines that bring a
// replay's pages up.
inline constexpr const char* GreetedRover =
    "# dorvik session 1\n"
    "0.010000 tx 04 00 00 00 04\n"
    "0.050000 rx 09 76 01 04 7a\n"
    "0.100000 rx 09 7a 05 00 76\n"
    "0.300000 rx 09 76 01 04 7a\n"
    "0.400000 rx 0a 01 00 00 0b\n";

// The session line of `packet` read at `seconds`.
inline QByteArray ReadLine(double seconds, const Packet& packet) {
    return QByteArray::number(seconds, 'f', 6) + " rx " + WireOf({packet}).toHex(' ') + "\n";
}

// Every byte of the session at `path` that went `direction`, in order, whatever reads or writes
// they came in (a packet may be split over two reads); empty when the file is no session.
inline QByteArray SessionBytes(const QString& path, TSessionDirection direction) {
    TSessionReader reader;
    QString error;
    QByteArray bytes;
    if (!reader.Open(path, error)) {
        return bytes;
    }
    TSessionEvent event;
    while (reader.Next(event, error) == TSessionReader::TStep::Event) {
        if (event.Direction == direction) {
            bytes += event.Bytes;
        }
    }
    return bytes;
}
