/*
 * Runs the index pass on a worker thread; its finished signal then hands over the result.
 */
#include "recording/SessionIndexThread.h"

#include <QThread>

TSessionIndexThread::TSessionIndexThread(QObject* parent) : QObject(parent) {}

TSessionIndexThread::~TSessionIndexThread() {
    // Set before the wait, which would otherwise last the whole pass.
    Stop = true;
    if (Reader) {
        Reader->wait();
    }
}

void TSessionIndexThread::Start(const QString& path) {
    Reader.reset(QThread::create([this, path] { Found = IndexSession(path, &Stop); }));
    connect(Reader.get(), &QThread::finished, this, [this] { emit Ready(Found); });
    Reader->start();
}
