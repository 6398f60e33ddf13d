#pragma once

// What a run of the ground station is asked to do, as the command line says it: the same for
// the window and for a run without one (each ignores what does not apply to it).

#include <QString>
#include <QStringList>

struct TRunOptions {
    QStringList Ports;        // try exactly these, in this order; empty: search the adapters
    QString SessionFile;      // record every byte read and written here; empty: none
    QString TelemetryFile;    // record the telemetry as CSV here; empty: none
    QString ReplayFile;       // a recorded session in place of the rover
    double Speed = 1;         // the replay's pace, in recorded seconds per second
    QString From;             // without a window: convert the replay's rows from this time
                              // (seconds) or marker's note on
    QString To;               // ... up to this time or marker; empty: its start, its end
    double Seconds = 0;       // without a window: stop after this long; 0: on a signal only
    QString CoefficientFile;  // without a window: upload this coefficient set, check it, end
    QString RunsFile;         // without a window, with ReplayFile: the figures of every step (CSV)
    QString PublishAddress;   // send every telemetry sample to this udp://HOST:PORT; empty: none
    QString ExperimentFile;   // without a window: run this step experiment, end
    QString ResultsFile;      // the experiment's results, one CSV row per trial
    QString SavedRunsFile;    // the experiment's trials as a runs file; empty: none
    QStringList FitFiles;     // without a window: fit a motor model to these sessions' runs
    QString PredictFile;      // without a window: print the predicted figures of this set
    QString ProfileFile;      // the rover's arithmetic, for the fit and the predictions
    QString ModelFile;        // the motor model the fit writes and the predictions read
};
