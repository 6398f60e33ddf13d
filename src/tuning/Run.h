#pragma once

// A run: one completed triggered capture kept with everything that explains it, so that tries
// of the controller's coefficients can be compared side by side.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/Capture.h"
#include "rover/CoefficientTable.h"
#include "rover/RoverModel.h"

using TRunCoefficients = std::array<TCoefficientInEffect, CoefficientCount>;

struct TRun {
    int Id = 0;                     // given by the run list, unique among its runs; 0 before
    std::string Source;             // empty for a capture of this session, else the runs file
    int64_t TimeMs = 0;             // when it was captured, milliseconds since 1970 (UTC)
    int ControlMode = 0;            // 2 Velocity, 3 Position: its graph is the one the mode steps
    bool AutoMode = false;          // the rover's built-in coefficients were in effect
    double SamplePeriod = 0;        // seconds between two samples
    std::vector<double> Reference;  // oldest sample first
    std::vector<double> Actual;
    TRunCoefficients Coefficients;
    TStepResponse Figures;
    std::string Label;  // by default what changed since the run before
    std::string Note;
};

// The run of a capture: the coefficients, control mode and auto mode the rover reports now.
// The label is left empty for the run list to fill.
TRun RunOfCapture(const TCapture& capture, const TRoverModel& rover, int64_t timeMs);

// The graph a run shows: "velocity" or "position".
const char* RunQuantity(const TRun& run);
// The control mode's name: "Velocity" or "Position" (the list's texts), "---" for others.
const char* ControlModeName(int mode);

// The sample at which the run's reference steps (where runs are aligned); 0 without a step.
size_t RunStepSample(const TRun& run);

// A coefficient that differs between two runs.
struct TCoefficientChange {
    int Index;
    TCoefficientInEffect From;
    TCoefficientInEffect To;
};

// The coefficients whose values differ, in table order. A coefficient not read in either run
// differs when the other run knows it: its value there is not the rover's.
std::vector<TCoefficientChange> CoefficientChanges(const TRun& from, const TRun& to);

// One change as the label and the table write it: "b0 192 -> 256", "d0 ? -> 256" for a value
// not read.
std::string ChangeText(const TCoefficientChange& change);

// What changed from `previous` to `run`: the control mode, auto mode and the coefficients, in
// that order, separated by ", " ("Velocity -> Position", "auto mode on -> off",
// "b0 192 -> 256"); "no change" when nothing did.
std::string ChangeLabel(const TRun& previous, const TRun& run);

// The time of the run's step, in seconds: its time (that of its newest sample) less the
// samples after the step.
double StepTimeSeconds(const TRun& run);
