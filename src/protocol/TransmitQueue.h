#pragma once

#include <cstdint>

// The transmit buffer: bytes queued for the port, oldest first, and the running checksum
// of the packet being built.
struct TTransmitQueue {
    static constexpr uint32_t Capacity = 100;

    uint8_t TxBuffer[Capacity] = {};
    uint32_t TxLength = 0;
    uint8_t TxChecksum = 0;

    // Appends b and folds it into the checksum. False, with nothing changed, when full.
    bool Push(uint8_t b);
    // Forgets the first `count` bytes after a write that took them, keeping the tail in order.
    // `TxLength` must already have been lowered by the write.
    void DropWritten(uint32_t count);
};
