/*
 * Turns the firmware's packets into bytes timed as on a serial line, with faults mixed in. Receive
 * and Advance run the firmware and collect its packets, Queue applies the faults byte by byte, and
 * QueueByte stamps each survivor with the moment it has left. TakeDue then releases them in order.
 * LineFree, the end of the last queued byte, ties these steps together: it sets the pace and tells
 * line-rate streaming when to produce more.
 */
#include "sim/RoverLine.h"

#include <algorithm>
#include <limits>

namespace {

constexpr TSimTime PacketTime = 5 * ByteTime;
// With ByteTime at 86,806 ns, a packet takes 434,030 ns and a sample of four packets 1,736,120 ns.
constexpr TSimTime SampleTime = 4 * PacketTime;  // one motion sample at line rate
// How far ahead line-rate streaming keeps the line filled, against late wake-ups.
constexpr TSimTime LineRateLead = 4 * SampleTime;

}  // namespace

TRoverLine::TRoverLine(const TRoverSimOptions& options)
    : Options(options), Rover(options), Faults(options.Seed) {}

bool TRoverLine::IsUp(TSimTime now) const {
    // Returning here also keeps the modulo below from dividing by zero when both times are 0.
    if (Options.HangUpAfter <= 0) {
        return true;
    }
    // With 10 s of service and 2 s of hang-up the cycle is 12 s: at 23 s the remainder is 11, so
    // the line is down; at 24 s it is 0 and the line is up again.
    return now % (Options.HangUpAfter + Options.HangUpFor) < Options.HangUpAfter;
}

void TRoverLine::Receive(const uint8_t* bytes, size_t count, TSimTime now) {
    if (!IsUp(now)) {
        return;
    }
    // Brings the firmware up to date first, so samples due before these bytes arrived are queued
    // ahead of the replies.
    Rover.Advance(now);
    for (size_t i = 0; i < count; ++i) {
        Rover.ReceiveByte(bytes[i]);
    }
    for (const Packet& p : Rover.TakeOutput()) {
        Queue(p, now);
    }
}

void TRoverLine::Advance(TSimTime now) {
    // The firmware keeps running through a hang-up; Queue discards what it sends meanwhile.
    Rover.Advance(now);
    for (const Packet& p : Rover.TakeOutput()) {
        Queue(p, now);
    }
    if (!IsUp(now)) {
        Pending.clear();  // nothing crosses a dead line
        // Cancels the time reserved for the cleared bytes, so they cannot delay the first ones
        // after the hang-up.
        LineFree = now;
        return;
    }
    TopUpLineRate(now);
}

// Keeps at least one sample queued ahead so the stream fills the line without a gap.
void TRoverLine::TopUpLineRate(TSimTime now) {
    if (!Options.LineRate || Options.Silent) {
        return;
    }
    // From an idle line and without faults, four samples fill the lead exactly: 4 * 1,736,120 =
    // 6,944,480 ns, and the loop stops.
    while (Rover.Synchronous() && LineFree < now + LineRateLead) {
        Rover.EmitSample();
        for (const Packet& p : Rover.TakeOutput()) {
            Queue(p, now);
        }
    }
}

void TRoverLine::Queue(const Packet& packet, TSimTime now) {
    if (Options.Silent || !IsUp(now)) {
        return;
    }
    const auto bytes = packet.Bytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (Faults.Chance(Options.InsertRate)) {
            QueueByte(Faults.Byte(), now, nullptr);
        }
        uint8_t b = bytes[i];
        if (Faults.Chance(Options.CorruptRate)) {
            b ^= static_cast<uint8_t>(1u << Faults.Between(0, 7));
        }
        const bool last = i + 1 == bytes.size();
        // A dropped byte takes no line time. If it is the packet's last, no queued byte carries
        // EndsPacket, so the host never counts that packet as sent.
        if (Faults.Chance(Options.DropRate)) {
            continue;
        }
        QueueByte(b, now, last ? &packet : nullptr);
    }
}

void TRoverLine::QueueByte(uint8_t byte, TSimTime now, const Packet* ends) {
    // An idle line starts the byte now, a busy one after the last queued byte. Two bytes queued at
    // 1,000,000 ns on an idle line fall due at 1,086,806 and 1,173,612 ns.
    LineFree = std::max(LineFree, now) + ByteTime;
    TLineByte b{byte, LineFree, ends != nullptr, ends != nullptr ? *ends : Packet{}};
    Pending.push_back(b);
}

std::vector<TLineByte> TRoverLine::TakeDue(TSimTime now) {
    std::vector<TLineByte> due;
    while (!Pending.empty() && Pending.front().Due <= now) {
        due.push_back(Pending.front());
        Pending.pop_front();
    }
    return due;
}

TSimTime TRoverLine::NextDue() const {
    return Pending.empty() ? std::numeric_limits<TSimTime>::max() : Pending.front().Due;
}

TSimTime TRoverLine::NextEvent(TSimTime now) const {
    TSimTime next = Rover.NextEvent();
    if (Options.LineRate && Rover.Synchronous()) {
        // Asks for a refill once the queued lead has shrunk from four samples to three.
        next = std::min(next, LineFree - LineRateLead + SampleTime);
    }
    if (Options.HangUpAfter > 0) {
        const TSimTime cycle = Options.HangUpAfter + Options.HangUpFor;
        const TSimTime start = now - now % cycle;
        // The next edge of the cycle. With 10 s up and 2 s down, 5 s gives 10 s, while 23 s gives
        // 12 + 12 = 24 s.
        next = std::min(next, IsUp(now) ? start + Options.HangUpAfter : start + cycle);
    }
    return std::max(next, now);
}
