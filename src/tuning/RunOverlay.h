#pragma once

// Runs overlaid on one time axis, each aligned at its step: the time of a run's sample is
// milliseconds from the sample at which its reference steps. What the Runs window's chart
// draws and its two cursors read.

#include <optional>
#include <span>
#include <string>

#include "tuning/Run.h"

// Milliseconds of each sample from the run's step.
std::vector<double> RunTimesMs(const TRun& run);

// The sample of a trace nearest `timeMs`; nothing beyond the run's ends.
std::optional<double> TraceValueAt(const TRun& run, bool actual, double timeMs);

// The times and values the runs' traces span.
struct TOverlayExtent {
    double FirstMs = 0, LastMs = 1;
    double Low = 0, High = 1;
};
TOverlayExtent OverlayExtent(std::span<const TRun* const> runs);

// A run's name in the legend, the readout and the CSV: "#3 b0 192 -> 256".
std::string RunName(const TRun& run);

// The cursors' readout: a line "A: 12 ms, B: 140 ms, B - A: 128 ms", then for each run's
// reference and actual a line "#3 b0 192 -> 256 reference: A 2000, B 2000, B - A 0"; a value
// beyond a run's ends reads "-", and so does a difference with it.
std::string CursorReadout(std::span<const TRun* const> runs, double aMs, double bMs);
