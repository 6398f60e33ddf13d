#pragma once

// What a set of position-loop coefficients would do on the rover: the profile's loop closed
// over a fitted motor model, and the step figures of its response, measured as the window
// measures a capture (acquisition/StepResponse.h).

#include <span>
#include <vector>

#include "acquisition/StepResponse.h"
#include "tuning/MotorModel.h"
#include "tuning/PositionLoop.h"

// The positions the rover would report while its reference follows `reference`, from rest at
// `startPosition` with the loop settled there: one per reference sample, in whole counts.
std::vector<double> SimulateClosedLoop(const TRoverProfile& profile, const TMotorModel& motor,
                                       const TLoopCoefficients& coefficients,
                                       std::span<const double> reference, double startPosition);

// The positions the rover would report over a run, simulated from its sample `start` on: the
// loop's states rebuilt from the measured samples before it, the motor at the measured
// position moving at the measured speed; the samples before `start` as measured.
std::vector<double> SimulateRun(const TRoverProfile& profile, const TMotorModel& motor,
                                const TLoopCoefficients& coefficients,
                                std::span<const double> reference, std::span<const double> measured,
                                size_t start);

// The positions the rover would report over a capture of its reference stepping as
// `reference` does: when the profile gives the reference's square wave, after four periods of
// it (of the capture's two levels, at rest at the first before them), else from rest at
// `startPosition`.
std::vector<double> SimulateCapture(const TRoverProfile& profile, const TMotorModel& motor,
                                    const TLoopCoefficients& coefficients,
                                    std::span<const double> reference, double startPosition);

// A reference step as the runs of a model took it: From for Before samples, then To for
// After samples.
struct TReferenceStep {
    double From = 0;
    double To = 0;
    int Before = 0;
    int After = 0;
};
std::vector<double> StepReference(const TReferenceStep& step);

struct TStepPrediction {
    std::vector<double> Reference;
    std::vector<double> Position;
    TStepResponse Figures;
};

// The predicted capture of `reference` (SimulateCapture) and its figures.
TStepPrediction PredictStep(const TRoverProfile& profile, const TMotorModel& motor,
                            const TLoopCoefficients& coefficients,
                            std::span<const double> reference, double startPosition);
