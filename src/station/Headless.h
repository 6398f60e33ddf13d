#pragma once

// The ground station without a window: it finds and greets the rover, starts an acquisition,
// records the session and the telemetry, tells its progress on standard error once a second,
// and stops cleanly on SIGINT, SIGTERM or after a time. Or, given a recorded session instead
// of a port, it converts the session into telemetry, or into the figures of its steps, as
// fast as it can be read. Or, given a coefficient set, it uploads it and checks every
// read-back, recording the session when asked. Or, given an experiment, it runs it and writes
// its results.
// Or it fits a motor model to recorded sessions, or predicts a set's step (TuningCommands.h).

#include "station/RunOptions.h"

// Runs until done and returns the program's exit code: 0 when stopped as asked, 1 with one
// line on standard error when the run cannot start (no port, a file that cannot be written),
// and for an upload that the rover does not read back as sent, naming the first difference;
// for an experiment, the codes of RunExperiment (station/HeadlessExperiment.h).
// Needs a QCoreApplication.
int RunHeadless(const TRunOptions& options);
