#pragma once

// Quits the event loop on SIGINT or SIGTERM for as long as it lives, or runs `stop` on the
// event loop instead: a run without a window stops cleanly on Ctrl+C or a service manager's
// stop. Each platform's calls stay in StopSignals.cpp.

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <memory>

class TStopSignals {
public:
    explicit TStopSignals(std::function<void()> stop = [] { QCoreApplication::quit(); });
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    std::unique_ptr<QObject> Watcher;  // what wakes the event loop for a signal
};
