#pragma once

// The receive side seen from outside the link: the bytes fed to the port that the link has
// read go, in order, through the reference framing model, whose window and counts the link's
// must match; and every window that completes must be handed on exactly once.

#include <cstdint>
#include <deque>
#include <span>

#include "FramingModel.h"

class TBytePort;
class TPacketLink;
struct Packet;

class TReceiveTrace {
public:
    // Bytes fed to the port; a closed port ignores them.
    void Fed(std::span<const uint8_t> bytes, bool portOpen);
    // Passes the bytes the link read since the last call through the model, forgets the
    // unread bytes that a closing port dropped, and checks the link's window and counts.
    void Reconcile(const TPacketLink& link, const TBytePort& port);
    // A complete window with `status` was handed on (dispatched, or the greeting's answer):
    // it must be the one window that completed since the last one handed on.
    void HandedOn(TLinkStatus status, const Packet& packet);
    // Between steps every window that completed has been handed on.
    void CheckAllHandedOn() const;
    const TFramingModel& Model() const { return Framing; }

private:
    std::deque<uint8_t> Unread;  // fed, not yet read, in arrival order
    uint64_t Read = 0;
    uint64_t Handed = 0;
    TFramingModel Framing;
};
