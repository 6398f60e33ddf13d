#pragma once

// Every signal a rover model gives, written down in order as a short text, so that a test can
// compare what a packet made the model say with one list: "version 1.4", "rover 5",
// "auto 1", "control 2", "semester 4", "packet mode 1 1", "motors 1", "converter 2",
// "receiver mode 3", "coefficient 0 4660", "frequency 1 -1000", "sample velocity 7",
// "channel 1", "receiver telemetry".

#include <QStringList>

class TRoverModel;

struct TRoverSignals {
    explicit TRoverSignals(TRoverModel& rover);

    // What was said since the last call.
    QStringList Take();

    QStringList Seen;
};
