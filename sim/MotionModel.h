#pragma once

// The rover's drive: a DC motor with inertia and friction behind a pulse-width drive, an
// encoder, and the firmware's three control modes, advanced one 4 ms sample at a time.
//
// Units: position in encoder counts; velocity in counts per 32 ms (the encoder difference
// over the last eight samples, about +-470 at full drive); pulse width 0..1024 with 512 for
// standing still. Controller coefficients are signed 16-bit numbers with 8 fraction bits
// (256 = 1.0).

#include <array>
#include <cstdint>

#include "sim/SimOptions.h"

enum class TControlMode : uint8_t { None = 0, Manual = 1, Velocity = 2, Position = 3 };

struct TMotionSample {
    int16_t RefVelocity = 0;
    int16_t Velocity = 0;
    int16_t RefPosition = 0;
    int16_t Position = 0;
};

class TMotionModel {
public:
    static constexpr int SamplesPerSecond = 250;
    static constexpr int CoefficientCount = 6;  // b0, b1, a1, d0, d1, c1
    // Gd(z) = 0.75 (a pure gain), Hd(z) = 25 - 24 z^-1 (position plus rate feedback).
    static constexpr std::array<int16_t, CoefficientCount> DefaultCoefficients{192,  0,     0,
                                                                               6400, -6144, 0};
    // The reference square waves: amplitude and samples per level.
    static constexpr int VelocityStep = 250;
    static constexpr int VelocityHalfPeriod = 125;
    static constexpr int PositionStep = 2000;
    static constexpr int PositionHalfPeriod = 250;

    explicit TMotionModel(const TMotorOptions& motor = {});

    void SetControlMode(uint8_t mode);
    uint8_t ControlMode() const { return Mode; }
    // Motors on or off with the operator's pulse width (used in manual mode).
    void SetMotors(bool on, int width);
    bool MotorsOn() const { return Motors; }
    void ResetPosition();
    // Coefficient 0..5 in the order b0, b1, a1, d0, d1, c1.
    void SetCoefficient(int index, int16_t value) { Coefficients[index] = value; }
    int16_t Coefficient(int index) const { return Coefficients[index]; }
    // In auto mode the loop runs with the built-in coefficients, ignoring the stored ones.
    void SetAutoMode(bool on) { Auto = on; }
    bool AutoMode() const { return Auto; }

    // Advances one sample and returns what the firmware reports for it.
    TMotionSample Step();
    // The pulse width applied during the last sample.
    int Drive() const { return Width; }

private:
    void RestartControl();
    int PositionLoop(int reference);
    int VelocityLoop(int reference);
    void RunMotor(double drive);
    // The speed, in velocity units, that a constant pulse width settles at.
    int SteadyVelocity(int width) const;

    TMotorOptions Motor;
    uint8_t Mode = 0;
    bool Motors = false;
    bool Auto = false;
    int ManualWidth = 512;
    int Width = 512;
    std::array<int16_t, CoefficientCount> Coefficients = DefaultCoefficients;

    // The motor, in counts and counts per second.
    double Speed = 0;
    double Travel = 0;
    // Firmware state.
    long Sample = 0;                  // samples since the control (re)started
    std::array<int32_t, 9> Counts{};  // encoder readings of the last nine samples, newest first
    int64_t ForwardState = 0;         // Gd output, 8 fraction bits
    int64_t FeedbackState = 0;        // Hd output, 8 fraction bits
    int32_t LastError = 0;
    int32_t LastCount = 0;
    int32_t VelocityIntegral = 0;
    double RefTravel = 0;  // integral of the velocity reference, counts
    int32_t RefCount = 0;
};
