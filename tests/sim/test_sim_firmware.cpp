// The simulated rover's firmware: its answer to every command, its telemetry stream, its
// position loop and its receiver, all on a simulated clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/RoverFirmware.h"
#include "support/SimRoverTest.h"

namespace {

// The int parameters let the tables mix numbers and characters such as 'v' without casts.
Packet P(int c, int p1, int p2, int p3) {
    return Packet::Make(c, p1, p2, p3);
}

// The rover's state report, as it follows the answer to a greeting (default power-up state).
const std::vector<Packet> State{
    P(0x09, 'v', 1, 4), P(0x09, 'z', 1, 0),  P(0x09, 'c', 3, 0),  P(0x09, 'm', 1, 0),
    P(0x09, 'a', 0, 0), P(0x12, 4, 0, 0),    P(0x0A, 1, 0, 0),    P(0x31, 0, 1, 0),
    P(0x40, 1, 0, 0),   P(0x43, 11, 125, 0), P(0x43, 12, 200, 0),
};

// The first list is taken by value and extended as a copy, so joining onto a shared list such as
// State leaves that list unchanged.
std::vector<Packet> Join(std::vector<Packet> a, const std::vector<Packet>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An exchange is played to a newly built rover, so its replies follow from the power-up state and
// the requests alone.
struct TExchange {
    const char* Name;
    std::vector<uint8_t> Stray;  // bytes heard before the requests
    std::vector<Packet> Requests;
    std::vector<Packet> Replies;  // everything the rover answers, in order
};

// Some rules run through the table. Values go low byte first: 0x00, 0x19 is 0x1900 = 6400, and
// 0x00, 0xE8 is 0xE800 = -6144. The bit 0x80 in a command asks for an echo ahead of the answer, as
// 0x8A does for 0x0A. Coefficient 1 is read back as 11, receiver register 0x1C as 0x9C. A refused
// mode or rover number is answered with the value still in force.
const std::vector<TExchange> Exchanges{
    {"greeting: version at once, then the whole state",
     {},
     {P(0x04, 0, 0, 0)},
     Join({P(0x09, 'v', 1, 4)}, State)},
    {"get values: the whole state", {}, {P(0x09, 'g', 'i', 0x0A)}, State},
    {"get version", {}, {P(0x09, 'v', 'x', 0x0A)}, {P(0x09, 'v', 1, 4)}},
    {"get serial number", {}, {P(0x09, 'z', 't', 0x0A)}, {P(0x09, 'z', 1, 0)}},
    {"get control mode", {}, {P(0x09, 'c', 'm', 0x0A)}, {P(0x09, 'c', 3, 0)}},
    {"get semester", {}, {P(0x09, 'm', 'c', 0x0A)}, {P(0x09, 'm', 1, 0)}},
    {"start bootloader: refused", {}, {P(0x09, 'b', 'l', 0x0A)}, {P(0x09, 'b', 0, 0)}},
    {"toggle debug mode twice",
     {},
     {P(0x09, 'd', 'j', 0x0A), P(0x09, 'd', 'j', 0x0A)},
     {P(0x09, 'd', 1, 0), P(0x09, 'd', 0, 0)}},
    {"get intervals: 4 ms samples, 10 ms receiver reports",
     {},
     {P(0x09, 'i', 'g', 0x0A)},
     {P(0x09, 'i', 4, 10)}},
    {"get starts counts the greetings",
     {},
     {P(0x04, 0, 0, 0), P(0x09, 's', '}', 0x0A)},
     Join(Join({P(0x09, 'v', 1, 4)}, State), {P(0x09, 's', 1, 0)})},
    {"set control mode", {}, {P(0x09, 'c', 2, 0)}, {P(0x09, 'c', 2, 0)}},
    {"set control mode out of range: refused", {}, {P(0x09, 'c', 7, 0)}, {P(0x09, 'c', 3, 0)}},
    {"set semester", {}, {P(0x09, 'm', 4, 0)}, {P(0x09, 'm', 4, 0)}},
    {"set rover number", {}, {P(0x09, 'z', 5, 0)}, {P(0x09, 'z', 5, 0)}},
    {"set rover number beyond the list: refused", {}, {P(0x09, 'z', 13, 0)}, {P(0x09, 'z', 1, 0)}},
    {"get packet mode", {}, {P(0x0A, 1, 0, 0)}, {P(0x0A, 1, 0, 0)}},
    {"synchronous with acknowledge: echo, then both mode reports",
     {},
     {P(0x8A, 2, 1, 0)},
     {P(0x8A, 2, 1, 0), P(0x0A, 2, 1, 0), P(0x0A, 1, 1, 0)}},
    {"asynchronous", {}, {P(0x0A, 2, 0, 0)}, {P(0x0A, 2, 0, 0), P(0x0A, 1, 0, 0)}},
    {"acknowledge of a set command",
     {},
     {P(0x89, 'c', 1, 0)},
     {P(0x89, 'c', 1, 0), P(0x09, 'c', 1, 0)}},
    {"motors on at full forward, then off",
     {},
     {P(0x12, 3, 0x00, 0x04), P(0x12, 0, 0x00, 0x02)},
     {P(0x12, 4, 3, 0), P(0x12, 4, 0, 0)}},
    {"controller coefficient written and read back",
     {},
     {P(0x20, 1, 0x34, 0x12), P(0x20, 11, 0, 0)},
     {P(0x20, 11, 0x34, 0x12), P(0x20, 11, 0x34, 0x12)}},
    {"default coefficient d0 = 6400", {}, {P(0x20, 14, 0, 0)}, {P(0x20, 14, 0x00, 0x19)}},
    {"default coefficient d1 = -6144", {}, {P(0x20, 15, 0, 0)}, {P(0x20, 15, 0x00, 0xE8)}},
    {"auto mode on", {}, {P(0x20, 'a', 1, 0)}, {P(0x09, 'a', 1, 0)}},
    {"auto mode with any other value is off", {}, {P(0x20, 'a', 2, 0)}, {P(0x09, 'a', 0, 0)}},
    {"reset position reports position 0", {}, {P(0x20, 'b', 0, 0)}, {P(0x11, 1, 0, 0)}},
    {"converter mode, channel 0 then 1",
     {},
     {P(0x31, 0, 0, 0), P(0x31, 1, 0, 0)},
     {P(0x31, 0, 0, 0), P(0x31, 1, 0, 0)}},
    {"converter state of channel 1: normal, battery reading",
     {},
     {P(0x32, 1, 0, 0)},
     {P(0x32, 1, 1, 200)}},
    {"get receiver mode", {}, {P(0x40, 1, 0, 0)}, {P(0x40, 1, 0, 0)}},
    {"set receiver mode: mode, then the frequencies",
     {},
     {P(0x40, 2, 3, 0)},
     {P(0x40, 1, 3, 0), P(0x43, 11, 125, 0), P(0x43, 12, 200, 0)}},
    {"set receiver mode off", {}, {P(0x40, 2, 0, 0)}, {P(0x40, 1, 0, 0)}},
    {"message choice has no answer", {}, {P(0x41, 3, 0, 0)}, {}},
    {"phase shift written and read back",
     {},
     {P(0x42, 0x1C, 0xB4, 0x00), P(0x42, 0x9C, 0, 0)},
     {P(0x42, 0x9C, 0xB4, 0x00), P(0x42, 0x9C, 0xB4, 0x00)}},
    {"default phase detector f0 = 256", {}, {P(0x42, 0x90, 0, 0)}, {P(0x42, 0x90, 0x00, 0x01)}},
    {"default resonator r11 tuned to 125 Hz",
     {},
     {P(0x42, 0xA2, 0, 0)},
     {P(0x42, 0xA2, 0x62, 0xE0)}},
    {"odd receiver numbers are not registers", {}, {P(0x42, 0x9D, 0, 0), P(0x42, 0x11, 1, 0)}, {}},
    {"EEPROM byte programmed and read",
     {},
     {P(0x07, 0x10, 0xAB, 0), P(0x08, 0x10, 0, 0)},
     {P(0x07, 0x10, 0xAB, 0), P(0x08, 0x10, 0xAB, 0)}},
    {"EEPROM is erased at power-up", {}, {P(0x08, 0xFF, 0, 0)}, {P(0x08, 0xFF, 0xFF, 0)}},
    {"stray bytes before a packet are slid out",
     {0xFF, 0x00, 0x09},
     {P(0x09, 'v', 'x', 0x0A)},
     {P(0x09, 'v', 1, 4)}},
    {"a bad checksum is not answered", {0x09, 'v', 'x', 0x0A, 0x00}, {}, {}},
    {"unknown commands and telemetry codes are not answered",
     {},
     {P(0x55, 1, 2, 3), P(0x10, 1, 0, 0), P(0x43, 1, 0, 0)},
     {}},
};

TEST(SimFirmware, AnswersEveryCommandAsTheTableSays) {
    for (const TExchange& e : Exchanges) {
        TRoverFirmware rover{TRoverSimOptions{}};
        // The bytes go in one at a time, as from a serial line, so finding the packet boundaries
        // is tested too. After FF 00 09 the rover has to drop three bytes before the request lines
        // up.
        for (uint8_t b : e.Stray) {
            rover.ReceiveByte(b);
        }
        for (const Packet& p : e.Requests) {
            for (uint8_t b : p.Bytes()) {
                rover.ReceiveByte(b);
            }
        }
        // The whole output is compared at once, which catches a missing, an additional or a
        // misplaced answer alike.
        EXPECT_EQ(HexOf(rover.TakeOutput()), HexOf(e.Replies)) << e.Name;
    }
}

TEST(SimFirmware, DefaultResonatorsAreTunedForUnitGain) {
    // r0 of each resonator, as documented for the read-back.
    TRoverFirmware rover{TRoverSimOptions{}};
    // The bit 0x80 makes this a read, so 0xA0 and 0xA6 stand for the registers 0x20 and 0x26.
    rover.Receive(P(0x42, 0xA0, 0, 0));
    rover.Receive(P(0x42, 0xA6, 0, 0));
    const auto out = rover.TakeOutput();
    // Stops here if an answer is missing, since the lines below index both.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GT(out[0].Value(), 100);
    EXPECT_GT(out[1].Value(), 100);
}

TEST(SimFirmware, BadGreetingChecksumSpoilsOnlyTheFirstAnswer) {
    TRoverSimOptions options;
    options.BadGreetingChecksum = true;
    TRoverFirmware rover{options};
    rover.Receive(P(0x04, 0, 0, 0));
    const auto out = rover.TakeOutput();
    // The answer to a greeting is the version followed by the state report, hence one more than
    // State holds.
    ASSERT_EQ(out.size(), State.size() + 1);
    EXPECT_FALSE(out[0].IsValid());
    // The search starts at the second packet, because the spoiled checksum belongs to the first
    // one alone.
    EXPECT_TRUE(
        std::all_of(out.begin() + 1, out.end(), [](const Packet& p) { return p.IsValid(); }));
}

// --- Telemetry ---------------------------------------------------------------------------

TEST(SimFirmware, SynchronousModeStreamsAThousandPacketsPerSecondInSampleOrder) {
    TClockedRover rover;
    // The stream is started in the middle of a run, and still has to begin with the first packet
    // of a sample.
    rover.RunFor(100 * SimMillisecond);
    rover.Send(P(0x8A, 2, 1, 0));
    const auto stream = rover.RunFor(SimSecond);
    // A sample is taken each 4 ms and sends four packets: 250 samples times 4 make 1000.
    ASSERT_EQ(stream.size(), 1000u);
    for (size_t i = 0; i < stream.size(); ++i) {
        // The place in the group of four gives the kind: 0 and 1 are the velocity pair (0x10), 2
        // and 3 the position pair (0x11), with the reference first in each pair. Packet 6 has kind
        // 2, so it must be 0x11 with parameter 0.
        const int kind = static_cast<int>(i % 4);
        EXPECT_EQ(stream[i].Command, kind < 2 ? 0x10 : 0x11) << i;
        EXPECT_EQ(stream[i].Parameter1, kind % 2) << i;
    }
    rover.Send(P(0x8A, 2, 0, 0));
    EXPECT_TRUE(rover.RunFor(SimSecond).empty());
}

TEST(SimFirmware, AsynchronousModeSendsNoTelemetry) {
    TClockedRover rover;
    // The motors are switched on at a width of 0x0400 = 1024, so a moving rover must stay silent
    // as well until synchronous mode is set.
    rover.Send(P(0x12, 3, 0, 4));
    EXPECT_TRUE(rover.RunFor(SimSecond).empty());
}

TEST(SimFirmware, ReceiverReportsFiftyPerSecondPerChannelAndFrequenciesNowAndThen) {
    TClockedRover rover;
    rover.Send(P(0x40, 2, 5, 0));
    const auto out = rover.RunFor(2 * SimSecond);
    const auto count = [&](int p1) {
        return std::count_if(out.begin(), out.end(), [p1](const Packet& p) {
            return p.Command == 0x43 && p.Parameter1 == p1;
        });
    };
    // Fifty reports a second for two seconds make 100; one more or less is allowed for a report
    // falling on the edge of the run.
    EXPECT_NEAR(count(1), 100, 1);
    EXPECT_NEAR(count(2), 100, 1);
    // The frequency reports, 11 and 12, come once a second here, so two seconds bring two of each.
    EXPECT_EQ(count(11), 2);
    EXPECT_EQ(count(12), 2);
}

// --- Drive and position loop -------------------------------------------------------------

struct TTrace {
    // The lists run in parallel: the same index in each belongs to the same sample.
    std::vector<int> Reference, Position, Velocity;
};

// Runs the position loop from a position reset for `samples` samples and records it.
TTrace RunPositionLoop(const std::vector<Packet>& setup, int samples) {
    TClockedRover rover;
    // The caller's packets go first, so changed coefficients are in force before the reset and the
    // first recorded sample.
    for (const Packet& p : setup) {
        rover.Send(p);
    }
    rover.Send(P(0x09, 'c', 3, 0));
    // The reset puts the position at 0 before the motors are switched on, and the telemetry is
    // requested last, so the recording starts at the beginning of the wave.
    rover.Send(P(0x20, 'b', 0, 0));
    rover.Send(P(0x12, 3, 0, 2));
    rover.Send(P(0x0A, 2, 1, 0));
    TTrace trace;
    for (const Packet& p : rover.RunFor(samples * TRoverFirmware::SamplePeriod)) {
        // Parameter 0 of 0x11 is the reference and the other is the measured position. Of the
        // velocity pair the reference is dropped, as no check of the trace needs it.
        if (p.Command == 0x11 && p.Parameter1 == 0) {
            trace.Reference.push_back(p.Value());
        } else if (p.Command == 0x11) {
            trace.Position.push_back(p.Value());
        } else if (p.Command == 0x10 && p.Parameter1 == 1) {
            trace.Velocity.push_back(p.Value());
        }
    }
    return trace;
}

struct TStepResponse {
    // Measured against the full swing, not against the height of one level.
    double OvershootPercent;
    int SettleSamples;  // until it stays within 2% of the step; the level's length if never
};

// The response to the second reference step (a full swing from +2000 to -2000).
TStepResponse SecondStep(const TTrace& t) {
    const int half = TMotionModel::PositionHalfPeriod;
    const int target = -TMotionModel::PositionStep;
    const double swing = 2.0 * TMotionModel::PositionStep;
    // Starting at the target makes the overshoot 0, rather than negative, for a response that does
    // not pass it.
    int lowest = target;
    int settle = 0;
    for (int i = 0; i < half; ++i) {
        // The highest index read is half + 1 + (half - 1) = 2 * half, so a trace needs at least 2
        // * half + 1 positions. The tests record one sample more than that.
        const int c = t.Position[half + 1 + i];
        lowest = std::min(lowest, c);
        // The band is 2 percent of 4000, or 80 counts. A later sample outside the band overwrites
        // an earlier one, so the result is the last excursion: if sample 99 is the last one
        // outside, settle is 100. A response still outside at the end gives the whole half period.
        if (std::abs(c - target) > 0.02 * swing) {
            settle = i + 1;
        }
    }
    // The step falls, so overshoot lies below the target: a lowest position of -2100 gives 100 *
    // (-2000 + 2100) / 4000 = 2.5 percent.
    return {100.0 * (target - lowest) / swing, settle};
}

TEST(SimPositionLoop, DefaultCoefficientsGiveAWellDampedStep) {
    const TTrace t = RunPositionLoop({}, 2 * TMotionModel::PositionHalfPeriod + 2);
    // SecondStep indexes without checking, so a shorter trace has to stop the test here.
    ASSERT_GE(t.Position.size(), 2u * TMotionModel::PositionHalfPeriod + 1);
    const TStepResponse r = SecondStep(t);
    EXPECT_LT(r.OvershootPercent, 5);
    EXPECT_LT(r.SettleSamples, 160) << "settles within 0.64 s";
    // The limits hold for the whole run, the first step included. Velocity can be indexed by the
    // length of Position because a sample sends its velocity packets first.
    for (size_t i = 0; i < t.Position.size(); ++i) {
        ASSERT_LE(std::abs(t.Position[i]), 8000) << i;
        ASSERT_LE(std::abs(t.Velocity[i]), 500) << i;
    }
}

TEST(SimPositionLoop, BadCoefficientsMakeTheStepVisiblyWorse) {
    struct TCase {
        const char* Name;
        std::vector<Packet> Coefficients;
    };
    // The bytes are 16-bit values, low byte first: 0x4C, 0xFF is -180, 0x00, 0xFF is -256 and
    // 0x40, 0xFF is -192. The first case sets coefficients 4 and 5 to 256 and 0, which takes out
    // the difference term.
    const std::vector<TCase> cases{
        {"no rate feedback: overshoot and ringing", {P(0x20, 4, 0x00, 0x01), P(0x20, 5, 0, 0)}},
        {"an integrator in G: large overshoot", {P(0x20, 2, 0x4C, 0xFF), P(0x20, 3, 0x00, 0xFF)}},
        {"positive feedback: runs away into saturation", {P(0x20, 1, 0x40, 0xFF)}},
    };
    for (const TCase& c : cases) {
        const TTrace t = RunPositionLoop(c.Coefficients, 2 * TMotionModel::PositionHalfPeriod + 2);
        const TStepResponse r = SecondStep(t);
        // Either sign of a bad loop is enough. A loop that runs off upwards does not pass the
        // target at all and shows an overshoot of 0, so it is caught by not settling within the
        // level.
        EXPECT_TRUE(r.OvershootPercent > 10 || r.SettleSamples >= TMotionModel::PositionHalfPeriod)
            << c.Name << ": overshoot " << r.OvershootPercent << "%, settles in "
            << r.SettleSamples;
    }
}

TEST(SimPositionLoop, AutoModeRunsTheBuiltInCoefficients) {
    // Coefficient 1 gets the same -192 that makes the loop run away in the test above. A small
    // overshoot therefore shows that auto mode leaves the written value out of use.
    const TTrace t = RunPositionLoop({P(0x20, 1, 0x40, 0xFF), P(0x20, 'a', 1, 0)},
                                     2 * TMotionModel::PositionHalfPeriod + 2);
    EXPECT_LT(SecondStep(t).OvershootPercent, 5);
}

TEST(SimDrive, VelocityModeTracksItsSquareWave) {
    TClockedRover rover;
    rover.Send(P(0x09, 'c', 2, 0));
    rover.Send(P(0x12, 3, 0, 2));
    rover.Send(P(0x0A, 2, 1, 0));
    // Each list grows by one entry per sample, so an index is a sample number. One second gives
    // 250 samples, which have to cover the two half periods looked at below.
    std::vector<int> reference, actual;
    for (const Packet& p : rover.RunFor(SimSecond)) {
        if (p.Command == 0x10) {
            (p.Parameter1 == 0 ? reference : actual).push_back(p.Value());
        }
    }
    // At the end of each half period the velocity sits on its reference.
    for (int end :
         {TMotionModel::VelocityHalfPeriod - 1, 2 * TMotionModel::VelocityHalfPeriod - 1}) {
        // The last sample before the reference changes sign is taken, where the motor has had the
        // longest time to follow.
        EXPECT_NEAR(actual[end], reference[end], 15) << end;
    }
    EXPECT_EQ(reference[0], TMotionModel::VelocityStep);
    // The wave starts on its positive level and turns exactly at the sample numbered by the half
    // period.
    EXPECT_EQ(reference[TMotionModel::VelocityHalfPeriod], -TMotionModel::VelocityStep);
}

TEST(SimDrive, ManualModeFollowsThePulseWidthOnlyWhileEnabled) {
    struct TCase {
        int Enable, Width;
        int Sign;  // of the velocity after a second
    };
    // A width of 512 is the centre: 1024 drives forward, 0 backward, and 512 stands still. The
    // last case asks for full forward with the motors disabled and must not move.
    for (const TCase c :
         {TCase{3, 1024, 1}, TCase{3, 0, -1}, TCase{3, 512, 0}, TCase{0, 1024, 0}}) {
        TClockedRover rover;
        rover.Send(P(0x09, 'c', 1, 0));
        // The width is split into low and high byte: 1024 becomes 0x00, 0x04.
        rover.Send(P(0x12, c.Enable, c.Width & 0xFF, c.Width / 256));
        rover.Send(P(0x0A, 2, 1, 0));
        int velocity = 0;
        for (const Packet& p : rover.RunFor(SimSecond)) {
            if (p.Command == 0x10 && p.Parameter1 == 1) {
                // Each packet overwrites the one before, which leaves the velocity at the end of
                // the second.
                velocity = p.Value();
            }
        }
        if (c.Sign == 0) {
            EXPECT_EQ(velocity, 0) << c.Enable << " " << c.Width;
        } else {
            // Multiplying by the sign lets one range serve both directions: -450 with sign -1 is
            // checked as 450.
            EXPECT_GT(velocity * c.Sign, 400) << c.Width;
            EXPECT_LE(velocity * c.Sign, 500) << c.Width;
        }
    }
}

TEST(SimDrive, MotorOptionsSetTheSpeedItsTimeConstantAndTheFrictionItBreaksAwayFrom) {
    struct TCase {
        TMotorOptions Motor;
        int Width;
        double Speed;  // counts per second, -1: stands still
    };
    // The numbers are the full speed, the time constant, the friction while running and the larger
    // friction to break away from rest, the last two as shares of full drive.
    const TMotorOptions halfSpeed{7500, 0.15, 0.02, 0.03};
    const TMotorOptions sticky{15000, 0.15, 0.1, 0.15};
    // The settled speed is full speed times the drive less the running friction: 15000 * 0.98 =
    // 14700 at full width. A width of 582 is a drive of 70 / 512 = 0.137. That exceeds the sticky
    // motor's running friction of 0.1 but not the 0.15 it needs to start, so it stays still, while
    // the default motor settles near 1751.
    for (const TCase& c : {TCase{{}, 1024, 15000 * 0.98}, TCase{halfSpeed, 1024, 7500 * 0.98},
                           TCase{sticky, 1024, 15000 * 0.9}, TCase{sticky, 512 + 70, -1},
                           TCase{{}, 512 + 70, 15000 * (70 / 512.0 - 0.02)}}) {
        TClockedRover rover(TRoverSimOptions{.Motor = c.Motor});
        rover.Send(P(0x09, 'c', 1, 0));
        rover.Send(P(0x12, 3, c.Width & 0xFF, c.Width / 256));
        rover.Send(P(0x0A, 2, 1, 0));
        std::vector<int> position;
        // The first second is left for the motor to gain speed. In two seconds the fastest case
        // travels less than 29400 counts, which still fits the signed 16-bit position.
        for (const Packet& p : rover.RunFor(2 * SimSecond)) {
            if (p.Command == 0x11 && p.Parameter1 == 1) {
                position.push_back(p.Value());
            }
        }
        // The last second's travel is the settled speed.
        const double speed = position.back() - position[position.size() - 251];
        // The speed is taken between entries 250 samples apart, which is one second at 4 ms. A
        // motor that has not broken away must show no movement at all, hence the exact 0.
        if (c.Speed < 0) {
            EXPECT_EQ(speed, 0) << c.Width;
        } else {
            EXPECT_NEAR(speed, c.Speed, 0.01 * c.Speed) << c.Motor.FullSpeed << " " << c.Width;
        }
    }
}

// --- Receiver ----------------------------------------------------------------------------

// The PC's picture of a channel: its rebuilt wave against the message, largest difference.
int WorstMismatch(const Packet& report, int frequency) {
    // The two components are signed bytes, so the cast matters: 0xF0 is -16, not 240.
    const int i = static_cast<int8_t>(report.Parameter2);
    const int q = static_cast<int8_t>(report.Parameter3);
    const double amplitude = std::trunc(std::sqrt(i * i + q * q));
    // atan2 keeps the quadrant. With i at 0 the angle is a quarter turn by the sign of q, and a q
    // of 0 counts as negative.
    const double theta = i != 0 ? std::atan2(q, i) : (q > 0 ? 1 : -1) * std::numbers::pi / 2;
    constexpr double T = 0.00008;
    // Takes off a fixed offset that depends on the frequency: at 125 Hz it is 0.04 pi - pi / 2,
    // about -1.445, so the phase is theta + 1.445.
    const double phase = theta - (frequency * 4 * std::numbers::pi * T - std::numbers::pi / 2);
    int worst = 0;
    // The 250 steps of 2T = 0.16 ms span 40 ms, which is five whole periods at 125 Hz and eight at
    // 200 Hz.
    for (int k = 0; k <= 250; ++k) {
        const double angle = 2 * std::numbers::pi * frequency * k * T * 2;
        const int message = static_cast<int>(std::floor(60 * std::cos(angle)));
        // The amplitude is doubled, so a report of 30 rebuilds the message's height of 60. Both
        // waves are floored in the same way before they are compared.
        const int rebuilt = static_cast<int>(std::floor(2 * amplitude * std::cos(angle + phase)));
        worst = std::max(worst, std::abs(message - rebuilt));
    }
    return worst;
}

// The last report of each channel after receiving for a while with the given settings.
std::vector<Packet> ChannelReports(const std::vector<Packet>& setup) {
    TClockedRover rover;
    rover.Send(P(0x40, 2, 5, 0));
    for (const Packet& p : setup) {
        rover.Send(p);
    }
    // Three entries let the channel number 1 or 2 serve as the index; entry 0 stays unused.
    std::vector<Packet> last(3);
    // At fifty reports a second, 100 ms bring about five per channel, and the last one overwrites
    // the earlier ones.
    for (const Packet& p : rover.RunFor(100 * SimMillisecond)) {
        // The frequency reports share the command 0x43 with parameters 11 and 12, which would
        // index far beyond the vector.
        if (p.Command == 0x43 && (p.Parameter1 == 1 || p.Parameter1 == 2)) {
            last[p.Parameter1] = p;
        }
    }
    return last;
}

int Amplitude(const Packet& p) {
    const int i = static_cast<int8_t>(p.Parameter2), q = static_cast<int8_t>(p.Parameter3);
    // The fraction is cut off: components 20 and 20 give 28.28, so 28.
    return static_cast<int>(std::sqrt(i * i + q * q));
}

TEST(SimReceiver, TheRightPhaseShiftLinesTheRebuiltWavesUpWithTheMessages) {
    // The two setups differ in the phase shift alone, 40 against 0, so the change from a close
    // match to a gross one comes from that register.
    const auto right = ChannelReports({P(0x41, 3, 0, 0), P(0x42, 0x1C, 40, 0)});
    EXPECT_LE(WorstMismatch(right[1], 125), 6);
    EXPECT_LE(WorstMismatch(right[2], 200), 6);
    const auto wrong = ChannelReports({P(0x41, 3, 0, 0), P(0x42, 0x1C, 0, 0)});
    // The message swings to 60, so a difference of 30 is half its height, far from the 6 allowed
    // above.
    EXPECT_GE(WorstMismatch(wrong[1], 125), 30);
    EXPECT_GE(WorstMismatch(wrong[2], 200), 30);
}

TEST(SimReceiver, OnlyTheChannelsOfTheChosenMessageCarryATone) {
    struct TCase {
        int Message;
        bool One, Two;
    };
    for (const TCase c : {TCase{0, false, false}, TCase{1, true, false}, TCase{2, false, true},
                          TCase{3, true, true}}) {
        // No phase shift is set, because this test looks at amplitudes and not at how the waves
        // line up.
        const auto r = ChannelReports({P(0x41, c.Message, 0, 0)});
        // An amplitude above 20 counts as a tone. The comparison is made against the expected
        // flag, so a tone in the wrong channel fails as well as a missing one.
        EXPECT_EQ(Amplitude(r[1]) > 20, c.One) << c.Message;
        EXPECT_EQ(Amplitude(r[2]) > 20, c.Two) << c.Message;
        EXPECT_LE(Amplitude(r[1]), 32) << c.Message;
    }
}

TEST(SimReceiver, AMistunedResonatorWeakensAndShiftsItsChannel) {
    // r11 moved from 125 Hz towards 200 Hz.
    const auto r =
        ChannelReports({P(0x41, 3, 0, 0), P(0x42, 0x1C, 40, 0), P(0x42, 0x22, 0x30, 0xE0)});
    // The register goes from its default 0xE062 = -8094 to 0xE030 = -8144. This small change pulls
    // channel 1 below the level that counts as a tone, while channel 2 keeps its strength and its
    // phase, so the two resonators do not affect each other.
    EXPECT_LT(Amplitude(r[1]), 20);
    EXPECT_GE(Amplitude(r[2]), 28);
    EXPECT_LE(WorstMismatch(r[2], 200), 6);
}

}  // namespace
