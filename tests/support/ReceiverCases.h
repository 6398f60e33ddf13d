#pragma once

// Receiver telemetry packets of one channel and what they come to: the amplitude the window
// shows and the phase before its quarter turn. The rover model and the window are both tried
// with these.

#include <cmath>
#include <cstdint>

constexpr double HalfPi = 1.5707963267948966;

struct TReceiverCase {
    int Channel;
    uint8_t I, Q;  // in-phase and quadrature components, signed bytes
    int Amplitude;
    double RawPhase;  // atan2(Q, I)
};

inline const TReceiverCase ReceiverCases[] = {
    {1, 3, 4, 5, std::atan2(4.0, 3.0)},
    {1, 0xFF, 0xFF, 1, std::atan2(-1.0, -1.0)},
    {2, 0x80, 0x80, 181, std::atan2(-128.0, -128.0)},
    {2, 0, 0, 0, -HalfPi},
    {1, 0x00, 0x7F, 127, HalfPi},
};
