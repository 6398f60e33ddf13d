#pragma once

// The program's command line, read before any window exists: --help, --version and option
// errors are answered on the terminal and end the program, with or without a display.

#include <QStringList>

struct TCommandLine {
    bool ShowPacketsTab = false;  // --packets: the engineering page gets its tab
    QStringList Ports;            // --port NAME...: try exactly these, in this order
    bool Simulate = false;        // --simulate: a simulated rover on a pseudo-terminal
    QString SessionFile;          // --record FILE: every byte read and written
    QString TelemetryFile;        // --record-csv FILE: the telemetry as CSV
    QString ReplayFile;           // --replay FILE: a recorded session instead of the rover
    double Speed = 1;             // --speed X: the replay's pace
    bool Headless = false;        // --headless: no window
    double Seconds = 0;           // --seconds N: a run without a window stops after N s
    QString CoefficientFile;      // --upload-coefficients FILE: upload, check and end
};

// Reads the options. Prints the help or the version to standard output and exits 0, or an
// option error to standard error and exits 1, as command-line programs do.
TCommandLine ReadCommandLine(int argc, char* argv[]);
