#include "rover/ReceiverMaths.h"

#include <cmath>

namespace {
constexpr double HalfPi = 1.5707963267948966;
constexpr double TwoPi = 6.283185307179586;
constexpr double FourPi = 12.566370614359172;
constexpr double T = CommsSamplePeriod;
constexpr int MessageAmplitude = 60;

// The angle of step i of a wave of frequency f; each step of the frame is two periods T.
double StepAngle(int16_t f, int i) {
    return TwoPi * f * i * T * 2;
}

int MessageWave(int16_t f, int i) {
    return static_cast<int>(std::floor(MessageAmplitude * std::cos(StepAngle(f, i))));
}

int ReceivedWave(const TCommsChannel& channel, int i) {
    return static_cast<int>(std::floor(2 * channel.Amplitude *
                                       std::cos(StepAngle(channel.Frequency, i) + channel.Phase)));
}
}  // namespace

TChannelEstimate EstimateChannel(int32_t inPhase, int32_t quadrature, int16_t frequency) {
    TChannelEstimate estimate;
    estimate.Amplitude = static_cast<int16_t>(
        std::trunc(std::sqrt(static_cast<double>(inPhase * inPhase + quadrature * quadrature))));
    // A zero in-phase component lies on the quadrature axis; no division is attempted.
    double raw = 0;
    if (inPhase != 0) {
        raw = std::atan2(static_cast<double>(quadrature), static_cast<double>(inPhase));
    } else {
        raw = quadrature > 0 ? HalfPi : -HalfPi;
    }
    // Referred to the first step of the rebuilt wave: a quarter turn on, less one step 2T.
    estimate.Phase = raw - (frequency * FourPi * T - HalfPi);
    return estimate;
}

std::array<TCommsPair, CommsFramePairs> SynthesizeCommsFrame(int message, const TCommsChannel& one,
                                                             const TCommsChannel& two) {
    const bool showOne = message == 1 || message == 3;
    const bool showTwo = message == 2 || message == 3;
    std::array<TCommsPair, CommsFramePairs> frame;
    for (int i = 0; i < CommsFramePairs; ++i) {
        frame[i].Message = (showOne ? MessageWave(one.Frequency, i) : 0) +
                           (showTwo ? MessageWave(two.Frequency, i) : 0);
        frame[i].Received = ReceivedWave(one, i) + ReceivedWave(two, i);
    }
    return frame;
}
