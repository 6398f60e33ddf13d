#pragma once

// Paints a window at most once per frame interval. Telemetry changes the graphs, the value
// labels and the acquisition memo hundreds of times a second, and the window would otherwise
// paint after every change, costing far more than the changes themselves; no screen shows
// more frames than this anyway. Every change still reaches the screen, within one interval.
//
// A frame that comes due is painted on the event loop's next wake-up for anything else (a
// serial port's bytes, input), after what woke it is handled; a timer paints it only when
// nothing else wakes the loop in time, so streaming telemetry costs no wake-ups for frames.
//
// Views that show their changes once per frame (the charts, the value labels, the memo, the
// "Received Packet" boxes) ask for a frame and make their changes when it is due, just before
// it paints.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class TFramePacer : public QObject {
    Q_OBJECT
public:
    static constexpr int FrameIntervalMs = 16;
    // How long a due frame may wait for another wake-up before its own timer paints it.
    static constexpr int WakeUpWaitMs = 4;

    // The pacer of `widget`'s window, made on first use.
    static TFramePacer* Of(QWidget* widget);

    // A frame soon, even when nothing else changed.
    void RequestFrame();

signals:
    // A frame is about to paint: changes made now are in it.
    void FrameDue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TFramePacer(QWidget* window);

    void Paint();
    void PaintIfDue();

    QWidget* Window;
    QElapsedTimer SinceFrame;  // since the window last painted
    QTimer Deferred;           // paints a held-back frame when nothing else woke the loop
    bool Requested = false;    // a frame asked for is on its way
};
