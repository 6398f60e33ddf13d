/*
 * Converts between packets and the flat bytes of a port, and prints packets for failure messages.
 */
#include "PacketBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

QByteArray WireOf(std::initializer_list<Packet> packets) {
    QByteArray wire;
    for (const Packet& packet : packets) {
        for (uint8_t b : packet.Bytes()) {
            wire.append(static_cast<char>(b));
        }
    }
    return wire;
}

std::vector<Packet> PacketsOf(QByteArrayView bytes) {
    // The check does not end the function: 12 bytes fail the test, yet two packets come back and
    // the last two bytes are dropped.
    EXPECT_EQ(bytes.size() % 5, 0) << "bytes outside whole packets";
    std::vector<Packet> packets;
    const auto at = [&](qsizetype i) { return static_cast<uint8_t>(bytes[i]); };
    for (qsizetype i = 0; i + 5 <= bytes.size(); i += 5) {
        // The fifth byte is kept as it came, not compared with a computed checksum, so a damaged
        // packet shows up as received.
        packets.push_back({at(i), at(i + 1), at(i + 2), at(i + 3), at(i + 4)});
    }
    return packets;
}

QByteArray Bytes(std::initializer_list<uint8_t> bytes) {
    QByteArray array;
    for (uint8_t b : bytes) {
        array.append(static_cast<char>(b));
    }
    return array;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Packet.
void PrintTo(const Packet& packet, std::ostream* out) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X", packet.Command, packet.Parameter1,
                  packet.Parameter2, packet.Parameter3, packet.Checksum);
    *out << text;
}
