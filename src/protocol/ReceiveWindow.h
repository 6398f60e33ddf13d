#pragma once

#include <cstdint>

#include "protocol/Packet.h"

// What a try to complete the receive window found.
enum class TLinkStatus : uint8_t {
    Incomplete,   // fewer than five bytes counted
    Packet,       // five bytes whose checksum holds
    BadChecksum,  // five bytes whose checksum fails: the oldest is dropped
};

// The five-byte sliding receive window that frames packets in a stream with no markers.
struct TReceiveWindow {
    uint8_t RxCommand = 0;  // oldest byte
    uint8_t RxParameter1 = 0;
    uint8_t RxParameter2 = 0;
    uint8_t RxParameter3 = 0;
    uint8_t RxChecksum = 0;  // newest byte
    int32_t RxCount = 0;     // bytes counted into the current candidate, 0..5

    // Slides the window by one byte and counts it.
    void Slide(uint8_t n);
    // Once five bytes are counted: Packet (count back to 0) or BadChecksum (count 4). Before
    // that: Incomplete.
    TLinkStatus Test();
    uint8_t Byte(int i) const;  // window byte i, 0 = oldest
    // The five bytes as a packet, oldest first, whatever their checksum.
    Packet AsPacket() const {
        return {RxCommand, RxParameter1, RxParameter2, RxParameter3, RxChecksum};
    }
};
