#pragma once

// Paints a window at most once per frame interval. Telemetry changes the graphs, the value
// labels and the acquisition memo hundreds of times a second, and the window would otherwise
// paint after every change, costing far more than the changes themselves; no screen shows
// more frames than this anyway. Every change still reaches the screen, within one interval.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class TFramePacer : public QObject {
public:
    static constexpr int FrameIntervalMs = 16;

    // Watches `window` (a top-level widget), as its child.
    explicit TFramePacer(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Window;
    QElapsedTimer SinceFrame;  // since the window last painted
    QTimer Deferred;           // paints the frame that came too soon
};
