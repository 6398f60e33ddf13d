#pragma once

// A step experiment without a window: reads the experiment file (refusing a bad one before the
// port is opened), greets the rover, runs every trial with the guard on, prints the progress
// and each trial's figures on standard error, and writes the results CSV (and the runs file
// when asked). SIGINT and SIGTERM cancel: the motors stop and the previous set is restored and
// confirmed before the end.

struct TRunOptions;

// Exit codes.
inline constexpr int ExperimentRan = 0;           // every trial ran, whatever its figures
inline constexpr int ExperimentFailed = 1;        // could not start, or ended before its end
inline constexpr int ExperimentGuardTripped = 3;  // every trial ran; the guard tripped in one

// Needs a QCoreApplication.
int RunExperiment(const TRunOptions& options);
