#pragma once

// Runs as comma-separated tables: their figures one row per run, and their samples side by
// side. Lines end in CR LF like the program's other files; a missing figure is written as
// its word ("not-settled", tuning/FigureWords.h).

#include <span>
#include <string>

#include "tuning/Run.h"

// The figures' table: the header "step_time_s,mode,step,rise_ms,overshoot_percent,
// settling_ms,error", then one row per run: the time of its step (StepTimeSeconds, to the
// millisecond), its control mode ("Velocity", "Position") and its figures. Each line with its
// line end.
std::string RunFiguresCsvHeader();
std::string RunFiguresCsvRow(const TRun& run);

// The runs' samples aligned at their steps: a column "time_ms", 0 at each run's step, then
// two columns per run, named by the run ("#3 b0 192 -> 256 reference" and "... actual",
// quoted). A run with no sample at a row's time leaves its cells empty.
std::string RunSamplesCsv(std::span<const TRun* const> runs);
