#pragma once

// An experiment file: the trials of a step experiment as plain `name = value` lines (the
// format of files/NameValueLines.h; described for the operator in docs/experiments.md).
//
//     mode = position            # velocity or position: the control mode of every trial
//     steps = 1                  # complete reference steps captured per trial (1 to 10)
//     cost = itae                # ranking: itae, overshoot, settling or rise
//     keep = previous            # at the end: previous (the set in effect before) or best
//     set = tuned.coeffs         # optional: a coefficient set file to start from
//     b0 = 128, 192, 256         # values to try, a list
//     d0 = 3200..6400 step 800   # or a range
//
// Every name at most once; `mode` must be given, the others default to the values above (no
// `set`: the rover's own values). Several varied coefficients form a grid of every combination,
// the first one named varying slowest; at most MaximumTrials trials. Every value passes the
// dialogs' check of its coefficient (CheckCoefficientText), so a bad file is refused, naming its
// line, before anything is sent. Values are named by the file's names ("The r22 coefficient
// has either: ..."); a line or a file beyond the limits below is refused too.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "rover/CoefficientSet.h"

inline constexpr int MaximumTrials = 200;
inline constexpr int MaximumSteps = 10;
inline constexpr size_t MaximumExperimentLine = 4096;  // bytes: a list of 200 values fits
inline constexpr size_t MaximumExperimentBytes = 64 * 1024;

enum class TExperimentMode { Velocity, Position };
enum class TExperimentCost { Itae, Overshoot, Settling, Rise };
enum class TExperimentKeep { Previous, Best };

// One coefficient the trials vary, with its values in the order tried.
struct TVariedCoefficient {
    int Index;  // in CoefficientTable
    std::vector<int16_t> Values;
};

struct TExperiment {
    TExperimentMode Mode = TExperimentMode::Position;
    int Steps = 1;
    TExperimentCost Cost = TExperimentCost::Itae;
    TExperimentKeep Keep = TExperimentKeep::Previous;
    std::optional<TCoefficientValues> StartSet;  // the `set` file's values; none: the rover's
    std::vector<TVariedCoefficient> Varied;      // in the order named

    int TrialCount() const;
    // The values of each varied coefficient in trial `trial` (0-based), in the order of Varied.
    std::vector<int16_t> TrialValues(int trial) const;
    // `start` with trial `trial`'s varied values put in.
    TCoefficientValues TrialSet(int trial, const TCoefficientValues& start) const;
    // "b0=128 d0=3200", or "start set" when nothing is varied.
    std::string TrialLabel(int trial) const;
};

struct TExperimentRead {
    std::optional<TExperiment> Experiment;
    std::string Error;  // the first fault, "Line 4: ..." when a line is at fault
};

// Reads an experiment's text; a `set` file is read relative to `folder`.
TExperimentRead ReadExperiment(std::string_view text, const QString& folder);
// Reads the experiment file at `path`.
TExperimentRead ReadExperimentFile(const QString& path);

// "position", "velocity"; "itae", "overshoot", "settling", "rise".
const char* ModeName(TExperimentMode mode);
const char* CostName(TExperimentCost cost);
