#pragma once

// Packets as the tests write and read them: made from four bytes, cut out of the bytes a port
// took, and printed as hex bytes in failure messages.

#include <QByteArray>
#include <QByteArrayView>
#include <initializer_list>
#include <iosfwd>
#include <vector>

#include "protocol/Packet.h"

// A packet from its four bytes, checksum added.
inline Packet P(int c, int p1, int p2, int p3) {
    return Packet::Make(c, p1, p2, p3);
}

// The wire bytes of these packets, in order.
QByteArray WireOf(std::initializer_list<Packet> packets);

// `bytes` cut into packets of five; a test failure when bytes are left over.
std::vector<Packet> PacketsOf(QByteArrayView bytes);

// Bytes given as numbers: Bytes({0x04, 0x00}).
QByteArray Bytes(std::initializer_list<uint8_t> bytes);

// Readable failure messages: packets as hex bytes.
void PrintTo(const Packet& packet, std::ostream* out);
