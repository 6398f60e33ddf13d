#include "app/widgets/FramePacer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

TFramePacer* TFramePacer::Of(QWidget* widget) {
    QWidget* window = widget->window();
    auto* pacer = window->findChild<TFramePacer*>(QString(), Qt::FindDirectChildrenOnly);
    return pacer != nullptr ? pacer : new TFramePacer(window);
}

TFramePacer::TFramePacer(QWidget* window) : QObject(window), Window(window) {
    Deferred.setSingleShot(true);
    Deferred.setTimerType(Qt::PreciseTimer);
    connect(&Deferred, &QTimer::timeout, this, &TFramePacer::Paint);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
            &TFramePacer::PaintIfDue);
    Window->installEventFilter(this);
}

void TFramePacer::Paint() {
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(Window, &paint);
}

void TFramePacer::PaintIfDue() {
    if (Deferred.isActive() && SinceFrame.elapsed() >= FrameIntervalMs) {
        Paint();
    }
}

// The update request the widgets post when they change; with nothing marked for painting it
// paints nothing.
void TFramePacer::RequestFrame() {
    if (!std::exchange(Requested, true)) {
        QCoreApplication::postEvent(Window, new QEvent(QEvent::UpdateRequest));
    }
}

// The widgets ask their window to paint with an update request; one that comes sooner than an
// interval after the last paint is held back and sent when the interval is over.
bool TFramePacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Window || event->type() != QEvent::UpdateRequest) {
        return false;
    }
    if (SinceFrame.isValid() && SinceFrame.elapsed() < FrameIntervalMs) {
        if (!Deferred.isActive()) {
            Deferred.start(int(FrameIntervalMs + WakeUpWaitMs - SinceFrame.elapsed()));
        }
        return true;
    }
    Deferred.stop();
    SinceFrame.start();
    Requested = false;
    emit FrameDue();
    return false;
}
