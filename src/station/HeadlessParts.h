#pragma once

// What the runs without a window share: a line on standard error, charts nobody looks at,
// opening the port, and waiting on the event loop.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTimer>

#include "acquisition/Acquisition.h"
#include "graph/ImageSurface.h"
#include "station/GroundStation.h"

struct TRunOptions;

// "dorvik: " and the line, on standard error.
void Say(const QString& line);

// The charts of a station without a window draw on plain images nobody looks at.
struct TUnseenCharts {
    TImageSurface Velocity, Position, Comms;
    TChartSurfaces Surfaces() { return {&Velocity, &Position, &Comms}; }
    // A station on the serial ports `ports` (empty: the adapters' search) drawing on these.
    TStationOptions StationOn(const QStringList& ports) {
        TStationOptions options;
        options.Ports = ports;
        options.Surfaces = Surfaces();
        return options;
    }
};

// Opens the first of the ports that opens; false, having said why, when none does.
bool OpenPort(TGroundStation& station, const TRunOptions& options);

// Runs the event loop until `done` holds or `seconds` have passed; returns `done`. Between
// events it sleeps: `done` can only change when an event is handled.
template <typename Condition>
bool RunUntil(Condition done, int seconds) {
    QDeadlineTimer deadline(seconds * 1000);
    QTimer wake;
    wake.setSingleShot(true);
    while (!done() && !deadline.hasExpired()) {
        wake.start(static_cast<int>(deadline.remainingTime()));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return done();
}
