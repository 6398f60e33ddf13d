#include "recording/SessionIndexThread.h"

#include <QCoreApplication>
#include <QPointer>
#include <utility>

TSessionIndexThread::~TSessionIndexThread() {
    Stop = true;
    if (Reader.joinable()) {
        Reader.join();
    }
}

// The index is handed over on the application's thread, where the reader is known to be alive
// or gone: the reading thread never touches the reader.
void TSessionIndexThread::Start(const QString& path) {
    QPointer<TSessionIndexThread> self(this);
    QObject* const asking = QCoreApplication::instance();
    Reader = std::thread([self, path, asking, stop = &Stop] {
        TSessionIndex index = IndexSession(path, stop);
        if (stop->load()) {
            return;
        }
        QMetaObject::invokeMethod(
            asking,
            [self, index = std::move(index)] {
                if (self) {
                    emit self->Ready(index);
                }
            },
            Qt::QueuedConnection);
    });
}
