#pragma once

// The program's command line, read before any window exists: --help, --version and option
// errors are answered on the terminal and end the program, with or without a display.

#include <optional>

#include "station/RunOptions.h"

// The run's options (--port, --record, --record-csv, --replay, --speed, --from, --to,
// --seconds, --upload-coefficients, --runs), and how to run.
struct TCommandLine : TRunOptions {
    bool ShowPacketsTab = false;  // --packets: the engineering page gets its tab
    bool Simulate = false;        // --simulate: a simulated rover on a pseudo-terminal
    bool Headless = false;        // --headless: no window
    // --motor-gain, --motor-tau, --friction: the simulated rover's motor; unset: its default.
    std::optional<double> MotorGain, MotorTau, Friction;
};

// Reads the options. Prints the help or the version to standard output and exits 0, or an
// option error to standard error and exits 1, as command-line programs do.
TCommandLine ReadCommandLine(int argc, char* argv[]);
