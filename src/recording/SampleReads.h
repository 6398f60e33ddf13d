#pragma once

// Which of the rover's reads complete a telemetry sample: the bytes framed as the link frames
// them (the five-byte sliding window of TReceiveWindow), so that a replay can step from one
// sample to the next rather than from one read to the next (a packet often comes in two
// reads). A sample is what moves a chart on: a motion packet's actual value (0x10 or 0x11 with
// parameter 1 = 1) or a receiver channel's components (0x43 with parameter 1 = 1 or 2). Every
// byte a move in time plays goes through here, so the window is kept in one word.

#include <QByteArray>
#include <cstdint>

class TSampleReads {
public:
    // The samples that count: those of the charts in view (all, until told).
    struct TKinds {
        bool Velocity = true;  // 0x10
        bool Position = true;  // 0x11
        bool Receiver = true;  // 0x43
    };
    void CountOnly(TKinds kinds) { Counted = kinds; }

    // Frames one read; true when a counted sample's packet ends in it.
    bool Take(const QByteArray& read);
    // The stream starts again: nothing framed yet.
    void Reset() {
        Window = 0;
        Count = 0;
    }

private:
    bool IsCounted(uint8_t command, uint8_t parameter1) const;

    uint64_t Window = 0;  // the last five bytes, the newest in the low byte
    int Count = 0;        // bytes counted into the current candidate, as TReceiveWindow counts
    TKinds Counted;
};
