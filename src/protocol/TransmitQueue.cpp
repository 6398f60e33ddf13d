/*
 * Fills a fixed buffer under a running XOR and closes the gap after a write.
 */
#include "protocol/TransmitQueue.h"

#include <cstring>

bool TTransmitQueue::Push(uint8_t b, uint32_t inFlight) {
    if (TxLength + inFlight >= Capacity) {
        return false;
    }
    TxBuffer[TxLength++] = b;
    TxChecksum ^= b;
    return true;
}

void TTransmitQueue::DropWritten(uint32_t count) {
    if (count > 0 && TxLength > 0) {
        // With 10 queued and 4 written, TxLength is already 6.
        std::memmove(TxBuffer, TxBuffer + count, TxLength);
    }
}
