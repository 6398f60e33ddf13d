#pragma once

// The transmit side seen from outside the link: every byte the link accepted into its queue,
// in order, against what the memory port let out, what it still holds and what the queue
// holds. Nothing may come out twice or out of order, and the queue with what the port holds
// never exceeds the 100-byte buffer.

#include <cstdint>
#include <deque>
#include <optional>

class TMemoryPort;
class TPacketLink;

class TTransmitTrace {
public:
    // A byte is about to be pushed into the queue (TxByteShown, or the composer's own push).
    void Offered(uint8_t b);
    // The byte last offered did not fit (Overflow).
    void Refused();
    // The port stalls (holds what is written) or lets go.
    void SetStalled(bool stalled);
    // Takes what the port let out since the last call and checks it, the bytes the port
    // holds and the link's queue against the accepted bytes. A closing port drops what it
    // holds, so only a port that stalled since the last call may have lost bytes.
    void Check(const TPacketLink& link, TMemoryPort& port);

private:
    void AcceptOffered();

    std::deque<uint8_t> Accepted;  // accepted and not yet seen leaving (or dropped)
    std::optional<uint8_t> Offer;
    uint64_t Refusals = 0;
    uint64_t Gone = 0;  // accepted bytes let out or dropped
    bool Stalled = false;
    bool StalledSinceCheck = false;
};
