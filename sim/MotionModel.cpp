/*
 * Simulates a motor drive and its control loop in fixed samples. Each Step records the travel as
 * an encoder count, derives velocity and reference from the count history, picks a pulse width for
 * the current mode, and only then moves the motor, so a drive shows in the counts one Step later.
 * Changes of mode or motor state, and position resets, restart the loop state from the newest
 * count.
 */
#include "sim/MotionModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SampleSeconds = 1.0 / TMotionModel::SamplesPerSecond;
constexpr int SubSteps = 8;
constexpr double VelocityWindow = 0.032;          // seconds: velocity is counts per 32 ms
constexpr int64_t StateLimit = int64_t{1} << 40;  // keeps a diverging filter finite

// With states held to 2^40, a product with a 16-bit coefficient stays within 2^55, so the filter
// sums fit in 64 bits.
int64_t Bounded(int64_t v) {
    return std::clamp(v, -StateLimit, StateLimit);
}

// Drive as a share of full drive, -1..1, for a pulse width 0..1024.
double DriveShare(int width) {
    return (width - 512) / 512.0;
}

int SquareWave(long sample, int amplitude, int halfPeriod) {
    return (sample / halfPeriod) % 2 == 0 ? amplitude : -amplitude;
}

// Keeps the low 16 bits, so a long run rolls over: 40000 is reported as -25536.
int16_t Wrap16(int64_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

}  // namespace

TMotionModel::TMotionModel(const TMotorOptions& motor) : Motor(motor) {
    RestartControl();
}

void TMotionModel::SetControlMode(uint8_t mode) {
    // Repeating the current mode leaves the square wave's phase and the filter states alone.
    if (mode != Mode) {
        Mode = mode;
        RestartControl();
    }
}

void TMotionModel::SetMotors(bool on, int width) {
    ManualWidth = std::clamp(width, 0, 1024);
    if (on != Motors) {
        Motors = on;
        RestartControl();
    }
}

void TMotionModel::ResetPosition() {
    const auto offset = static_cast<int32_t>(std::lround(Travel));
    // Only whole counts are removed, so the fraction of a count carries on. Shifting the entire
    // history equally keeps the next velocity free of a jump.
    Travel -= offset;
    for (int32_t& c : Counts) {
        c -= offset;
    }
    RestartControl();
}

void TMotionModel::RestartControl() {
    Sample = 0;
    ForwardState = 0;
    FeedbackState = 0;
    LastError = 0;
    LastCount = Counts[0];
    VelocityIntegral = 0;
    RefTravel = Counts[0];
    RefCount = Counts[0];
}

TMotionSample TMotionModel::Step() {
    // Moves every reading one place older; the oldest lands in front and is overwritten by the new
    // one.
    std::rotate(Counts.rbegin(), Counts.rbegin() + 1, Counts.rend());
    Counts[0] = static_cast<int32_t>(std::lround(Travel));
    const int velocity = Counts[0] - Counts[8];

    int refVelocity = 0;
    Width = 512;
    if (Motors && Mode == static_cast<uint8_t>(TControlMode::Manual)) {
        Width = ManualWidth;
        refVelocity = SteadyVelocity(Width);
        // One sample is an eighth of the velocity window, so 250 adds 31.25 counts; the sum is a
        // double to keep such fractions.
        RefTravel += refVelocity * (SampleSeconds / VelocityWindow);
        RefCount = static_cast<int32_t>(std::lround(RefTravel));
    } else if (Motors && Mode == static_cast<uint8_t>(TControlMode::Velocity)) {
        refVelocity = SquareWave(Sample, VelocityStep, VelocityHalfPeriod);
        Width = 512 + VelocityLoop(refVelocity - velocity);
        RefTravel += refVelocity * (SampleSeconds / VelocityWindow);
        RefCount = static_cast<int32_t>(std::lround(RefTravel));
    } else if (Motors && Mode == static_cast<uint8_t>(TControlMode::Position)) {
        RefCount = SquareWave(Sample, PositionStep, PositionHalfPeriod);
        Width = 512 + PositionLoop(RefCount);
        refVelocity = SteadyVelocity(Width);
    } else {
        RefCount = Counts[0];
    }
    ++Sample;

    RunMotor(DriveShare(Width));
    return TMotionSample{Wrap16(refVelocity), Wrap16(velocity), Wrap16(RefCount),
                         Wrap16(Counts[0])};
}

// R -> sum -> Gd(z) -> drive, with the output C fed back through Hd(z); all in integers with
// 8 fraction bits, as the firmware would. Returns the drive, -512..512.
int TMotionModel::PositionLoop(int reference) {
    const auto& k = Auto ? DefaultCoefficients : Coefficients;
    const int64_t b0 = k[0], b1 = k[1], a1 = k[2], d0 = k[3], d1 = k[4], c1 = k[5];
    const int32_t c = Counts[0];

    // With the default coefficients, resting at 100 gives 6400*100 - 6144*100 = 25600, which is
    // 100 after the shift. Against a reference of 2000 the error is 1900, the output 192*1900 >> 8
    // = 1425, and the drive is limited to 512.
    FeedbackState = Bounded(d0 * c + d1 * LastCount - ((c1 * FeedbackState) >> 8));
    LastCount = c;
    const int64_t error = Bounded(reference - (FeedbackState >> 8));
    ForwardState = Bounded(b0 * error + b1 * LastError - ((a1 * ForwardState) >> 8));
    LastError = static_cast<int32_t>(std::clamp<int64_t>(error, INT32_MIN, INT32_MAX));
    return static_cast<int>(std::clamp<int64_t>(ForwardState >> 8, -512, 512));
}

// A fixed PI controller on the velocity error, with the integral held while the drive is
// saturated. Returns the drive, -512..512.
int TMotionModel::VelocityLoop(int error) {
    // A steady error of 250 gives 375 at first, then 385 once the integral holds 250.
    const int unlimited = (3 * error) / 2 + VelocityIntegral / 25;
    const int drive = std::clamp(unlimited, -512, 512);
    if (drive == unlimited) {
        VelocityIntegral += error;
    }
    return drive;
}

int TMotionModel::SteadyVelocity(int width) const {
    const double u = DriveShare(width);
    if (std::abs(u) <= Motor.BreakAway) {
        return 0;
    }
    // The speed at which RunMotor's acceleration becomes zero, converted to counts per window.
    const double share = u - std::copysign(Motor.SlidingFriction, u);
    return static_cast<int>(std::lround(Motor.FullSpeed * share * VelocityWindow));
}

void TMotionModel::RunMotor(double drive) {
    constexpr double dt = SampleSeconds / SubSteps;
    for (int i = 0; i < SubSteps; ++i) {
        if (std::abs(Speed) < 1.0 && std::abs(drive) <= Motor.BreakAway) {
            Speed = 0;
        } else {
            // Friction opposes the motion, or the drive when starting from rest.
            const double direction = Speed != 0 ? Speed : drive;
            const double share = drive - std::copysign(Motor.SlidingFriction, direction);
            Speed += dt * (Motor.FullSpeed * share - Speed) / Motor.TimeConstant;
        }
        Travel += Speed * dt;
    }
}
