#pragma once

// The rover's side of the coefficients: what its firmware does with the integers the dialogs
// upload, written down so that the ground station can simulate the position loop. The window
// sends the coefficients as they are typed and never needs a profile; only the motor fit and
// the predictions do (docs/tuning-model.md describes the file).
//
// The loop, every sample, on the reference R and the measured position C (encoder counts):
//   y = d0 C + d1 C' - Round(c1 y')   Hd(z) = (d0 + d1 z^-1) / (1 + c1 z^-1)
//   E = R - Round(y)
//   f = b0 E + b1 E' - Round(a1 f')   Gd(z) = (b0 + b1 z^-1) / (1 + a1 z^-1)
//   drive = DriveCentre + Round(f), limited to DriveLow .. DriveHigh
// where a primed name is the value of the sample before, y and f carry FractionBits fraction
// bits (the filters' states), and Round drops the fraction bits as the profile's rounding says.

#include <optional>
#include <string>
#include <string_view>

enum class TProfileRounding {
    Floor,       // an arithmetic shift right: toward minus infinity
    Nearest,     // to the nearest whole number, halves upward
    TowardZero,  // a division that drops the fraction
};

struct TRoverProfile {
    int FractionBits = 8;     // of every controller coefficient: 2^FractionBits is 1.0
    double SamplePeriod = 0;  // seconds between two samples of the loop (and the telemetry)
    int DriveCentre = 0;      // the pulse width that stands still
    int DriveLow = 0;         // the drive's limits, pulse widths
    int DriveHigh = 0;
    TProfileRounding Rounding = TProfileRounding::Floor;
    // The reference of Position control as a square wave of this many samples per level, so
    // that a step is predicted from the state the wave's earlier levels leave; 0: a step from
    // rest. Optional in the file.
    int ReferenceLevel = 0;

    friend bool operator==(const TRoverProfile&, const TRoverProfile&) = default;
};

struct TRoverProfileRead {
    std::optional<TRoverProfile> Profile;
    std::string Error;  // "Line 3: ..." or "The profile gives no sample-period."
};

// Reads a profile file's text: at most MaxNameValueFileBytes (files/NameValueNumbers.h).
TRoverProfileRead ReadRoverProfile(std::string_view text);
