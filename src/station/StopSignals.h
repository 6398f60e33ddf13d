#pragma once

// Quits the event loop on SIGINT or SIGTERM for as long as it lives: a run without a window
// stops cleanly on Ctrl+C or a service manager's stop. Each platform's calls stay in
// StopSignals.cpp.

#include <QObject>
#include <memory>

class TStopSignals {
public:
    TStopSignals();
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    std::unique_ptr<QObject> Watcher;  // what wakes the event loop for a signal
};
