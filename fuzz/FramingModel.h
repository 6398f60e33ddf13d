#pragma once

// The packet fuzzer's oracle for reception, written from the packet format alone: the last
// five bytes read, how many of them belong to the candidate packet, and the checksum test
// once there are five. A good window starts the count again; a bad one keeps its newest four
// bytes, so the next byte slides its oldest one out.

#include <algorithm>
#include <array>
#include <cstdint>

#include "protocol/ReceiveWindow.h"

struct TFramingModel {
    std::array<uint8_t, 5> Window = {};  // oldest first
    int Count = 0;
    uint64_t Good = 0;
    uint64_t Bad = 0;
    TLinkStatus Last = TLinkStatus::Incomplete;  // the last window's result; none before the first

    void Take(uint8_t b) {
        std::copy(Window.begin() + 1, Window.end(), Window.begin());
        Window[4] = b;
        if (++Count < 5) {
            return;
        }
        const bool good = (Window[0] ^ Window[1] ^ Window[2] ^ Window[3]) == Window[4];
        Count = good ? 0 : 4;
        ++(good ? Good : Bad);
        Last = good ? TLinkStatus::Packet : TLinkStatus::BadChecksum;
    }

    uint64_t Completed() const { return Good + Bad; }
};
