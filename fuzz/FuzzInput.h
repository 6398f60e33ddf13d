#pragma once

// The packet fuzzer's input: three bytes of window settings, then the byte stream as it would
// arrive from the radio link. Shared by the fuzzer and the recorder of its seed corpus.
//
//   byte 0: bits 0-1 page (0 Control, 1 Comms, 2 Packets; 3 counts as 0), bit 2 rover
//           detected, bit 3 acquisition running (synchronous mode), bit 4 comms graph drawn,
//           bit 5 packet log on, bit 6 roll trigger (else auto), bit 7 grids on
//   byte 1: bits 0-1, 2-3, 4-5 time-scale entry of the velocity, position and comms graphs,
//           bits 6-7 the message sent
//   byte 2: bits 0-3 entry of the four velocity and position value scales, bits 4-5 control
//           mode, bit 6 dump the packet log to a file after the stream

#include <array>
#include <cstddef>
#include <cstdint>

struct TFuzzSetup {
    static constexpr size_t Size = 3;

    int Page = 0;
    bool RoverDetected = false;
    bool Synchronous = false;
    bool CommsGraph = false;
    bool LogPackets = false;
    bool Roll = false;
    bool Grids = false;
    std::array<int, 3> TimeScale = {2, 2, 2};  // velocity, position, comms
    int Message = 0;
    int ValueScale = 5;
    int ControlMode = 3;
    bool DumpLog = false;

    static TFuzzSetup Decode(const uint8_t* b) {
        TFuzzSetup s;
        s.Page = (b[0] & 3) % 3;
        s.RoverDetected = (b[0] & 0x04) != 0;
        s.Synchronous = (b[0] & 0x08) != 0;
        s.CommsGraph = (b[0] & 0x10) != 0;
        s.LogPackets = (b[0] & 0x20) != 0;
        s.Roll = (b[0] & 0x40) != 0;
        s.Grids = (b[0] & 0x80) != 0;
        for (int i = 0; i < 3; ++i) {
            s.TimeScale[i] = (b[1] >> (2 * i)) & 3;
        }
        s.Message = (b[1] >> 6) & 3;
        s.ValueScale = b[2] & 0x0F;
        s.ControlMode = (b[2] >> 4) & 3;
        s.DumpLog = (b[2] & 0x40) != 0;
        return s;
    }

    std::array<uint8_t, Size> Encode() const {
        std::array<uint8_t, Size> b{};
        b[0] = static_cast<uint8_t>(Page | (RoverDetected ? 0x04 : 0) | (Synchronous ? 0x08 : 0) |
                                    (CommsGraph ? 0x10 : 0) | (LogPackets ? 0x20 : 0) |
                                    (Roll ? 0x40 : 0) | (Grids ? 0x80 : 0));
        b[1] = static_cast<uint8_t>(TimeScale[0] | TimeScale[1] << 2 | TimeScale[2] << 4 |
                                    Message << 6);
        b[2] = static_cast<uint8_t>(ValueScale | ControlMode << 4 | (DumpLog ? 0x40 : 0));
        return b;
    }
};
