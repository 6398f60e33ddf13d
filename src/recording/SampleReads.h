#pragma once

// Which of the rover's reads complete a telemetry sample: the bytes framed as the link frames
// them (the five-byte sliding window), so that a replay can step from one sample to the next
// rather than from one read to the next (a packet often comes in two reads). A sample is what
// moves a chart on: a motion packet's actual value (0x10 or 0x11 with parameter 1 = 1) or a
// receiver channel's components (0x43 with parameter 1 = 1 or 2).

#include <QByteArray>

#include "protocol/ReceiveWindow.h"

class TSampleReads {
public:
    // Frames one read; true when a sample's packet ends in it.
    bool Take(const QByteArray& read);
    // The stream starts again: nothing framed yet.
    void Reset() { Window = {}; }

private:
    TReceiveWindow Window;
};
