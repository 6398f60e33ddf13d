#pragma once

// Settings of the simulated rover: its starting state, injected faults and streaming mode.
// Times are nanoseconds on the rover's clock, which starts at 0 when the rover is created.

#include <cstdint>

using TSimTime = int64_t;  // nanoseconds

constexpr TSimTime SimMillisecond = 1'000'000;
constexpr TSimTime SimSecond = 1'000'000'000;
// One byte of a 115200 baud 8N1 line: ten bit times, 86.806 us, rounded up so that the pace
// never exceeds 11,520 bytes per second.
constexpr TSimTime ByteTime = (10 * SimSecond + 115200 - 1) / 115200;

// The simulated DC motor: dw/dt = (FullSpeed (u - friction) - w) / TimeConstant, u the drive
// as a share of full drive (-1..1).
struct TMotorOptions {
    double FullSpeed = 15000;       // counts per second at full drive, without friction
    double TimeConstant = 0.15;     // seconds
    double SlidingFriction = 0.02;  // share of full drive lost to friction in motion
    double BreakAway = 0.03;        // share of full drive a motor at rest needs to start

    // The friction of the command lines: sliding as given, breaking away at 1.5 times it.
    void SetFriction(double sliding) {
        SlidingFriction = sliding;
        BreakAway = 1.5 * sliding;
    }
};

struct TRoverSimOptions {
    uint64_t Seed = 1;  // drives the injected faults and the receiver's noise

    // Faults on the bytes the rover sends, each a probability per byte (0 to 1).
    double CorruptRate = 0;  // the byte is sent with random bits flipped
    double DropRate = 0;     // the byte is lost
    double InsertRate = 0;   // a random stray byte is sent before it
    bool Silent = false;     // the rover hears and acts, but nothing it sends reaches the line
    bool BadGreetingChecksum = false;  // the first answer to every greeting has a wrong checksum
    // The line goes dead for HangUpFor after every HangUpAfter of service (0: never).
    TSimTime HangUpAfter = 0;
    TSimTime HangUpFor = 0;

    // Synchronous mode streams samples back to back at the full line rate (2,304 packets/s)
    // instead of one sample per 4 ms.
    bool LineRate = false;

    // State at power-up.
    uint8_t RoverNumber = 1;  // "Tarnby"
    uint8_t ControlMode = 3;  // Position
    bool MotorsOn = false;    // the motors run from the start, at the default pulse width
    TMotorOptions Motor;
};
