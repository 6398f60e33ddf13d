#pragma once

// Position-control runs of the simulated rover, as the window's triggered capture takes them:
// 251 samples of reference and position, the step 25 samples in. The rover runs on a simulated
// clock with the given motor and coefficients, from a position reset, so its square wave steps
// every 250 samples; the runs are its steps after the first full period.

#include <string>
#include <vector>

#include "PacketBytes.h"
#include "SimRoverTest.h"
#include "tuning/MotorFit.h"
#include "tuning/Run.h"

inline constexpr int CaptureLength = 251;
inline constexpr int CaptureBefore = 25;

// The simulated rover's arithmetic as its shipped profile gives it (profiles/).
inline TRoverProfile SimulatedProfile() {
    TRoverProfile profile;
    profile.FractionBits = 8;
    profile.SamplePeriod = 0.004;
    profile.DriveCentre = 512;
    profile.DriveLow = 0;
    profile.DriveHigh = 1024;
    profile.Rounding = TProfileRounding::Floor;
    profile.ReferenceLevel = 250;
    return profile;
}

// The first six coefficients as the simulated rover's defaults.
inline constexpr TLoopCoefficients SimulatedDefaults{192, 0, 0, 6400, -6144, 0};

// `count` runs, one per step of the reference, alternately rising and falling.
inline std::vector<TFitRun> SimulatedRuns(const TMotorOptions& motor,
                                          const TLoopCoefficients& coefficients, int count,
                                          int skippedLevels = 2) {
    TClockedRover rover(TRoverSimOptions{.Motor = motor});
    for (int i = 0; i < 6; ++i) {
        const auto value = uint16_t(coefficients[size_t(i)]);
        rover.Send(P(0x20, i + 1, value & 0xFF, value >> 8));
    }
    rover.Send(P(0x09, 'c', 3, 0));
    rover.Send(P(0x20, 'b', 0, 0));
    rover.Send(P(0x12, 3, 0, 2));
    rover.Send(P(0x0A, 2, 1, 0));
    const int levels = skippedLevels + count + 1;
    std::vector<double> reference, position;
    for (const Packet& p : rover.RunFor(levels * 250 * TRoverFirmware::SamplePeriod)) {
        if (p.Command == 0x11) {
            (p.Parameter1 == 0 ? reference : position).push_back(p.Value());
        }
    }
    std::vector<TFitRun> runs;
    for (int k = 0; k < count; ++k) {
        const size_t start = size_t((skippedLevels + k) * 250 - CaptureBefore);
        TFitRun run;
        run.Name = "step " + std::to_string(k + 1);
        run.Reference.assign(reference.begin() + long(start),
                             reference.begin() + long(start + CaptureLength));
        run.Position.assign(position.begin() + long(start),
                            position.begin() + long(start + CaptureLength));
        run.Coefficients = coefficients;
        run.PositionControl = true;
        run.ReadBack = true;
        runs.push_back(std::move(run));
    }
    return runs;
}

// A fit run as the run list keeps it: Position control, its six coefficients confirmed by
// read-backs, auto mode off.
inline TRun RunOf(const TFitRun& fit) {
    TRun run;
    run.Label = fit.Name;
    run.ControlMode = 3;
    run.SamplePeriod = 0.004;
    run.Reference = fit.Reference;
    run.Actual = fit.Position;
    for (size_t i = 0; i < fit.Coefficients.size(); ++i) {
        run.Coefficients[i] = {fit.Coefficients[i], TCoefficientSource::Confirmed};
    }
    run.Figures = MeasureStepResponse(run.Reference, run.Actual, run.SamplePeriod);
    return run;
}
