/*
 * Plays a recorded session through the conversion on a worker QThread and passes the outcome back
 * in Result. A run ends either in Finish, queued to the starting thread, or in Stop, called there.
 * Both wait for the worker before they drop it, so they read Result only after its last write.
 */
#include "station/ConversionThread.h"

#include <QThread>

#include "recording/ReplayPort.h"

TConversionThread::TConversionThread(QObject* parent) : QObject(parent) {}

TConversionThread::~TConversionThread() {
    Stop();
}

bool TConversionThread::Start(const QString& session, const TConversionFiles& files,
                              const TReplayWindow& window) {
    if (IsRunning()) {
        return false;
    }
    Progress.Stop = false;
    Progress.ReachedUs = 0;
    Result = {};
    Worker.reset(QThread::create([this, session, files, window] {
        // The session's port, its player and the station the conversion builds all live on
        // this thread.
        auto port = std::make_unique<TReplayPort>(session, TSessionPlayer::AsFastAsPossible);
        QString error;
        if (!port->Load(error)) {
            Result.Error = error;
            return;
        }
        Result = ConvertSession(std::move(port), files, window, &Progress);
    }));
    // A finish queued before a Stop is not this run's end.
    connect(Worker.get(), &QThread::finished, this, [this, run = ++Runs] {
        // With run 1 stopped and run 2 started, the late finish carries 1 while Runs is 2 and is
        // ignored; with no new run, the empty Worker stops it.
        if (run == Runs && Worker) {
            Finish();
        }
    });
    Worker->start();
    return true;
}

TConversionResult TConversionThread::Stop() {
    if (!Worker) {
        return {};
    }
    Progress.Stop = true;
    Worker->wait();
    Worker.reset();
    return Result;
}

std::chrono::microseconds TConversionThread::Reached() const {
    return std::chrono::microseconds(Progress.ReachedUs.load(std::memory_order_relaxed));
}

void TConversionThread::Finish() {
    Worker->wait();
    Worker.reset();
    emit Finished(Result);
}
