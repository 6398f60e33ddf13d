#pragma once

// Reads a session's index (IndexSession) on a thread of its own, so that an hour's session
// does not hold the window: Ready comes from the application's event loop, on whose thread the
// reader lives. Destroying the reader stops the reading and waits for its thread; a Ready not
// delivered by then never comes.

#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

#include "recording/SessionIndex.h"

class TSessionIndexThread : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TSessionIndexThread() override;

    // Starts reading `path`; once per reader.
    void Start(const QString& path);

signals:
    void Ready(const TSessionIndex& index);

private:
    std::atomic<bool> Stop{false};
    std::thread Reader;
};
