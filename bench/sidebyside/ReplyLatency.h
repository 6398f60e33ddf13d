#pragma once

// Write-to-answer times of five-byte requests over a pseudo-terminal.

#include <chrono>

#include "RoverPackets.h"
#include "sim/PseudoTerminal.h"

struct TRoundTrip {
    bool Answered = false;  // five bytes came back within the limit
    TPacketBytes Answer{};
    double Milliseconds = 0;  // from just before the write to the fifth byte read
};

// Drops whatever the peer sent earlier, writes `request` and waits for five bytes.
TRoundTrip RoundTrip(TPseudoTerminal& pty, const TPacketBytes& request,
                     std::chrono::milliseconds limit);
