#pragma once

#include <cstdint>

// The transmit buffer: bytes queued for the port, oldest first, and the running checksum
// of the packet being built.
struct TTransmitQueue {
    static constexpr uint32_t Capacity = 100;

    uint8_t TxBuffer[Capacity] = {};
    uint32_t TxLength = 0;
    uint8_t TxChecksum = 0;

    // Appends b and folds it into the checksum. False, with nothing changed, when full:
    // `inFlight` bytes written to the port but not yet taken by the device count as queued.
    bool Push(uint8_t b, uint32_t inFlight = 0);
    // Forgets the first `count` bytes after a write that took them, keeping the tail in order.
    // `TxLength` must already have been lowered by the write.
    void DropWritten(uint32_t count);
};
