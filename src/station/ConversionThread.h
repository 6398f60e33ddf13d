#pragma once

// A session's conversion (ConvertSession) on a thread of its own, so that the thread that
// starts it, the window's, stays free: it can be followed (the recorded time reached), stopped
// at any time, and its result comes on the starting thread once done. The conversion needs no
// event loop, but its station starts timers, which only a QThread's objects may: it runs in a
// QThread, everything it plays created there.

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

#include "station/SessionConversion.h"

class QThread;

class TConversionThread : public QObject {
    Q_OBJECT
public:
    explicit TConversionThread(QObject* parent = nullptr);
    // Stops a conversion that runs (as Stop) and waits for its thread.
    ~TConversionThread() override;

    // Converts the session file `session` into `files` within `window`, as ConvertSession
    // does. False, and nothing started, while another runs.
    bool Start(const QString& session, const TConversionFiles& files, const TReplayWindow& window);
    // Ends the conversion that runs, within a turn of its reads: the telemetry file it began
    // is removed, and Finished is not emitted. Returns what it did: Stopped, or the whole
    // result of a conversion that was over already. Nothing when none runs.
    TConversionResult Stop();
    bool IsRunning() const { return Worker != nullptr; }
    // The recorded time the running conversion has played to.
    std::chrono::microseconds Reached() const;

signals:
    // The conversion is over (the thread has ended): its rows and error.
    void Finished(const TConversionResult& result);

private:
    void Finish();

    std::unique_ptr<QThread> Worker;
    int Runs = 0;  // conversions started
    // Shared with the worker, which writes Result before it ends.
    TConversionProgress Progress;
    TConversionResult Result;
};
