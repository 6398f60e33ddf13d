#pragma once

// The motor model fitted from runs: Position-control captures whose coefficients the rover
// read back. The fit reconstructs the drive the rover applied (the profile's loop on each
// run's reference and position), takes a first estimate of gain, time constant and sliding
// friction from it by linear least squares on the measured speeds, and then refines all five
// parameters of the model (MotorModel.h) by least squares of the closed loop's simulated
// positions against the measured ones. Its error is the root mean square of that difference
// over every sample of the runs, in per cent of each run's step. Runs of one set of
// coefficients cannot tell a profile of the wrong scale (fraction bits) from a motor of another
// gain with more friction; runs of two sets can.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tuning/MotorModel.h"
#include "tuning/PositionLoop.h"
#include "tuning/StepPrediction.h"

// One run as the fit reads it.
struct TFitRun {
    std::string Name;               // how the model names the runs it came from
    std::vector<double> Reference;  // one sample per profile sample period, oldest first
    std::vector<double> Position;
    TLoopCoefficients Coefficients{};  // in effect during the run
    bool PositionControl = false;      // captured in Position control
    bool ReadBack = false;             // every coefficient confirmed by a read-back
};

// Above this fit error the model predicts nothing.
inline constexpr double MaxFitErrorPercent = 5;

struct TFittedModel {
    TMotorModel Motor;
    double ErrorPercent = 0;
    TReferenceStep Step;            // of the first run: what the predictions step
    std::vector<std::string> Runs;  // the names of the runs it was fitted on
};

struct TMotorFit {
    // The fitted model; present also when too poor to predict with.
    std::optional<TFittedModel> Model;
    // Why the model cannot be used: "no run in Position control with read-back coefficients",
    // "the drive was saturated during the whole step", "fit error 23 % of the step: too
    // poor"; empty when it can.
    std::string Refusal;
};

TMotorFit FitMotorModel(const TRoverProfile& profile, std::span<const TFitRun> runs);

// "fit error 23 % of the step: too poor" for a model above MaxFitErrorPercent, else empty.
std::string FitErrorRefusal(double errorPercent);
