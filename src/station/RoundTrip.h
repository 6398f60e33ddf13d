#pragma once

// The link's round-trip time, measured from the rover's replies: from a packet sent to the
// next reply that arrives (any good packet but telemetry, which the rover sends unasked). A
// packet that no reply follows within a second is forgotten, so the next one starts afresh.

#include <QObject>
#include <cstdint>
#include <optional>

#include "protocol/Packet.h"

class TLinkClock;
class TPacketLink;

class TRoundTrip : public QObject {
    Q_OBJECT
public:
    // Above this a command to the motors arrives noticeably late.
    static constexpr uint32_t SlowMilliseconds = 100;

    TRoundTrip(TPacketLink& link, TLinkClock& clock, QObject* parent = nullptr);

    // A good packet from the rover (its greeting's answer too).
    void PacketArrived(const Packet& packet);
    // A new connection: nothing measured yet.
    void Reset();
    std::optional<uint32_t> Last() const { return LastMs; }

signals:
    void Measured(uint32_t milliseconds);

private:
    void PacketSent();

    TLinkClock& Clock;
    std::optional<uint32_t> SentAt;  // the tick of the packet awaiting a reply
    std::optional<uint32_t> LastMs;
};
