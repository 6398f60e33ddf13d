#include "app/FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TFramePacer::TFramePacer(QWidget* window) : QObject(window), Window(window) {
    Deferred.setSingleShot(true);
    Deferred.setTimerType(Qt::PreciseTimer);
    connect(&Deferred, &QTimer::timeout, this, [this] {
        QEvent paint(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(Window, &paint);
    });
    Window->installEventFilter(this);
}

// The widgets ask their window to paint with an update request; one that comes sooner than an
// interval after the last paint is held back and sent when the interval is over.
bool TFramePacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Window || event->type() != QEvent::UpdateRequest) {
        return false;
    }
    if (SinceFrame.isValid() && SinceFrame.elapsed() < FrameIntervalMs) {
        if (!Deferred.isActive()) {
            Deferred.start(int(FrameIntervalMs - SinceFrame.elapsed()));
        }
        return true;
    }
    Deferred.stop();
    SinceFrame.start();
    return false;
}
