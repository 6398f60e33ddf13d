#pragma once

// Reads a session's index (IndexSession) on a thread of its own, so that an hour's session
// does not hold the window: Ready comes on the thread that started it, once the reading is
// done. Destroying the reader stops the reading and waits for its thread; Ready then never
// comes.

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

#include "recording/SessionIndex.h"

class QThread;

class TSessionIndexThread : public QObject {
    Q_OBJECT
public:
    explicit TSessionIndexThread(QObject* parent = nullptr);
    ~TSessionIndexThread() override;

    // Starts reading `path`; once per reader.
    void Start(const QString& path);

signals:
    void Ready(const TSessionIndex& index);

private:
    std::unique_ptr<QThread> Reader;
    std::atomic<bool> Stop{false};
    TSessionIndex Found;  // written by the reading thread before it ends
};
