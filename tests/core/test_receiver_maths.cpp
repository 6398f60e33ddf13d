// The receiver's maths: amplitude and phase from the demodulator's outputs, and the waves of
// the comms frame.

#include <gtest/gtest.h>

#include <cmath>

#include "rover/ReceiverMaths.h"

namespace {
// Checks amplitude and phase for single I/Q pairs, then the two traces of a synthesized comms
// frame, against formulas worked out in the tests. Message in each pair follows the message number
// and the channels' frequencies, while Received follows their frequencies, amplitudes and phases.
// Both parts advance a wave by the same 4π · f · 0.00008 radians per step.
constexpr double HalfPi = 1.5707963267948966;
}

TEST(ChannelEstimate, AmplitudeIsTheTruncatedLengthAndPhaseAQuarterTurnOnAtZeroFrequency) {
    struct Case {
        int I, Q;
        int Amplitude;
        double RawPhase;
    };
    const Case cases[] = {
        {3, 4, 5, std::atan2(4.0, 3.0)},
        {-1, -1, 1, std::atan2(-1.0, -1.0)},
        {-128, -128, 181, std::atan2(-128.0, -128.0)},
        {127, 127, 179, std::atan2(127.0, 127.0)},
        {0, 0, 0, -HalfPi},
        {0, 5, 5, HalfPi},
        {0, -5, 5, -HalfPi},
        {-3, 0, 3, std::atan2(0.0, -3.0)},
    };
    for (const auto& c : cases) {
        const TChannelEstimate e = EstimateChannel(c.I, c.Q, 0);
        EXPECT_EQ(e.Amplitude, c.Amplitude) << c.I << ',' << c.Q;
        EXPECT_DOUBLE_EQ(e.Phase, c.RawPhase + HalfPi) << c.I << ',' << c.Q;
    }
    // A check free of the formula above: atan2(4, 3) is 0.927, plus 1.571.
    EXPECT_NEAR(EstimateChannel(3, 4, 0).Phase, 2.498, 0.001);
}

TEST(ChannelEstimate, PhaseLosesWhatTheChannelsWaveAdvancesInOneStep) {
    const double raw = std::atan2(4.0, 3.0);
    // The wave advances 1.005 radians here, so the phase is 0.927 - (1.005 - 1.571), about 1.493.
    EXPECT_DOUBLE_EQ(EstimateChannel(3, 4, 1000).Phase,
                     raw - (1000 * 12.566370614359172 * 0.00008 - HalfPi));
    EXPECT_DOUBLE_EQ(EstimateChannel(3, 4, -250).Phase,
                     raw - (-250 * 12.566370614359172 * 0.00008 - HalfPi));
}

TEST(CommsFrame, NoMessageGivesAFlatTraceOneWhateverTheChannels) {
    const TCommsChannel one{1000, 50, 0.3};
    const TCommsChannel two{2000, 20, -1.0};
    for (int message : {0, 4, -1}) {
        for (const TCommsPair& pair : SynthesizeCommsFrame(message, one, two)) {
            EXPECT_EQ(pair.Message, 0);
        }
    }
}

TEST(CommsFrame, MessageChoiceSelectsTheChannelsOfTraceOne) {
    // Both amplitudes are 0, yet trace one swings by 60, so it must not depend on them.
    const TCommsChannel one{0, 0, 0};     // a constant 60
    const TCommsChannel two{3125, 0, 0};  // half a turn per step: 60, -60, 60 ...
    const auto wave = [](int f, int i) {
        // Floor turns a tiny rounding error into a whole unit, since 59.999… becomes 59, so
        // changing the order of the factors could shift the expected value.
        return int(std::floor(60 * std::cos(6.283185307179586 * f * i * 0.00008 * 2)));
    };
    for (int message = 1; message <= 3; ++message) {
        const auto frame = SynthesizeCommsFrame(message, one, two);
        for (int i = 0; i < CommsFramePairs; ++i) {
            // Message 1 takes the first channel, 2 the second and 3 both, each wave floored before
            // the sum.
            const int expected =
                (message != 2 ? wave(0, i) : 0) + (message != 1 ? wave(3125, i) : 0);
            ASSERT_EQ(frame[i].Message, expected) << message << ' ' << i;
        }
    }
    EXPECT_EQ(SynthesizeCommsFrame(1, one, two)[0].Message, 60);
    EXPECT_EQ(SynthesizeCommsFrame(3, one, two)[0].Message, 120);
    EXPECT_EQ(SynthesizeCommsFrame(2, one, two)[1].Message, -60);
    EXPECT_EQ(SynthesizeCommsFrame(3, one, two)[1].Message, 0);
}

TEST(CommsFrame, TraceTwoRebuildsBothChannelsAtTwiceTheirAmplitudeWhateverTheMessage) {
    const TCommsChannel one{500, 30, 0.0};
    const TCommsChannel two{0, 10, 3.141592653589793};  // a constant -20
    const auto frame = SynthesizeCommsFrame(0, one, two);
    for (int i = 0; i < CommsFramePairs; ++i) {
        const double a = 2 * 30 * std::cos(6.283185307179586 * 500 * i * 0.00008 * 2);
        const double b = 2 * 10 * std::cos(3.141592653589793);
        // Floored one by one: flooring the sum instead could give a different integer.
        ASSERT_EQ(frame[i].Received, int(std::floor(a)) + int(std::floor(b))) << i;
    }
    EXPECT_EQ(frame[0].Received, 60 - 20);
}

TEST(CommsFrame, ZeroAmplitudesRebuildNothing) {
    // Message 3 keeps trace one busy, so a mix-up of the two traces would show.
    for (const TCommsPair& pair : SynthesizeCommsFrame(3, {700, 0, 1.0}, {900, 0, 2.0})) {
        EXPECT_EQ(pair.Received, 0);
    }
}
