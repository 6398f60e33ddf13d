#pragma once

// The rover's position loop as its profile describes it (RoverProfile.h): the reference and
// the measured position in, the pulse width out, one sample at a time, in the rover's own
// integer arithmetic.

#include <array>
#include <cstdint>

#include "tuning/RoverProfile.h"

// The coefficients of the position loop: b0, b1, a1 (Gd) and d0, d1, c1 (Hd), the first six of
// the coefficient table.
using TLoopCoefficients = std::array<int16_t, 6>;

class TPositionLoop {
public:
    TPositionLoop(const TRoverProfile& profile, const TLoopCoefficients& coefficients);

    // Sets the filters' states as though the loop had run with this reference and position
    // for ever (an integrator's state, which that leaves open, is 0).
    void Settle(int32_t reference, int32_t position);
    // One sample: the pulse width the rover applies until the next one.
    int Drive(int32_t reference, int32_t position);
    // Whether that pulse width was at one of the drive's limits.
    bool Saturated() const { return AtLimit; }

private:
    int64_t Round(int64_t value) const;

    TRoverProfile Profile;
    int64_t B0, B1, A1, D0, D1, C1;
    int64_t FeedbackState = 0;  // y, with the fraction bits
    int64_t ForwardState = 0;   // f, with the fraction bits
    int64_t LastPosition = 0;
    int64_t LastError = 0;
    bool AtLimit = false;
};
