/*
 * Times one exchange at a time: the first byte of an outgoing packet starts the wait, and the next
 * packet handed in that is not telemetry ends it.
 */
#include "station/RoundTrip.h"

#include "link/LinkClock.h"
#include "protocol/PacketLink.h"

namespace {
constexpr uint32_t ReplyWait = 1000;  // ms

bool IsTelemetry(const Packet& packet) {
    const auto command = static_cast<PacketCommand>(packet.Command);
    return command == PacketCommand::VelocityData || command == PacketCommand::PositionData ||
           command == PacketCommand::ReceiverData;
}
}  // namespace

TRoundTrip::TRoundTrip(TPacketLink& link, TLinkClock& clock, QObject* parent)
    : QObject(parent), Clock(clock) {
    connect(&link, &TPacketLink::TxByteShown, this, [this](int index, uint8_t) {
        if (index == 0) {
            PacketSent();
        }
    });
}

void TRoundTrip::PacketSent() {
    const uint32_t now = Clock.TickCount();
    // A packet sent while an earlier one still waits keeps the earlier start: with packets at 0
    // and 400 ms, a reply at 450 measures 450.
    if (!SentAt || now - *SentAt > ReplyWait) {
        SentAt = now;
    }
}

void TRoundTrip::PacketArrived(const Packet& packet) {
    if (!SentAt || IsTelemetry(packet)) {
        return;
    }
    const uint32_t took = Clock.TickCount() - *SentAt;
    // Cleared even when the reply came too late, which leaves LastMs as it was.
    SentAt.reset();
    if (took <= ReplyWait) {
        LastMs = took;
        emit Measured(took);
    }
}

void TRoundTrip::Reset() {
    SentAt.reset();
    LastMs.reset();
}
