#pragma once

// A session as the simulated rover streams it: the greeting, then 500 motion samples a second
// (a reference and an actual velocity, one read each) and a marker a minute, "minute N". An
// hour is about 107 MB.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>

#include "protocol/Packet.h"
#include "recording/SessionWriter.h"
#include "support/FakeClock.h"

inline QByteArray MotionSessionBytes(const Packet& packet) {
    const auto bytes = packet.Bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

inline void WriteMotionSession(const QString& path, int seconds) {
    using namespace std::chrono_literals;
    TFakeClock clock;
    TSessionWriter writer(clock.Clock());
    QString reason;
    writer.Open(path, reason);
    writer.Record(TSessionDirection::Tx, QByteArray::fromHex("0400000004"));
    clock.Now = 50ms;
    writer.Record(TSessionDirection::Rx, MotionSessionBytes(Packet::Make(0x09, 0x76, 1, 4)));
    writer.Record(TSessionDirection::Rx, MotionSessionBytes(Packet::Make(0x0a, 1, 1, 0)));
    for (int64_t i = 0; i < int64_t(seconds) * 500; ++i) {
        clock.Now = 100ms + std::chrono::microseconds(2000 * i);
        const int16_t value = int16_t((i % 2000) - 1000);
        const int low = value & 0xFF;
        const int high = (value >> 8) & 0xFF;
        writer.Record(TSessionDirection::Rx, MotionSessionBytes(Packet::Make(0x10, 0, low, high)));
        writer.Record(TSessionDirection::Rx, MotionSessionBytes(Packet::Make(0x10, 1, low, high)));
        if (i % 30000 == 0) {
            writer.Mark(QStringLiteral("minute %1").arg(i / 30000));
        }
    }
    writer.Close();
}
