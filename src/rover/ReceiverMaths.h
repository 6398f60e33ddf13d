#pragma once

// The receiver's channels: amplitude and phase from the demodulator's outputs, and the
// message and rebuilt waveforms the comms graph shows.

#include <array>
#include <cstdint>

// The period of one step of the comms graph, in seconds (also the graph's sample period).
inline constexpr double CommsSamplePeriod = 0.00008;
inline constexpr int CommsFramePairs = 251;

struct TChannelEstimate {
    int16_t Amplitude = 0;
    double Phase = 0;  // radians, corrected for the frequency as the rebuilt wave needs
};

// From the in-phase and quadrature components (each -128 .. 127) and the channel's frequency.
TChannelEstimate EstimateChannel(int32_t inPhase, int32_t quadrature, int16_t frequency);

struct TCommsChannel {
    int16_t Frequency = 0;
    int16_t Amplitude = 0;
    double Phase = 0;
};

struct TCommsPair {
    int Message = 0;   // trace 1: the transmitted message waves
    int Received = 0;  // trace 2: the waves rebuilt from amplitude and phase
};

// The 251 pairs of one comms frame. `message` is the message list's index: 1 shows channel 1,
// 2 channel 2, 3 both, anything else neither.
std::array<TCommsPair, CommsFramePairs> SynthesizeCommsFrame(int message, const TCommsChannel& one,
                                                             const TCommsChannel& two);
