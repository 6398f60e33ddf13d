#pragma once

// The image control of a strip chart: it owns the picture and paints it in its paint event.
// The graph's draws are put on the picture once per frame, just before the frame paints, and
// only the part of the picture that changed is painted and sent to the screen.

#include <QImage>
#include <QWidget>

#include "graph/GraphSurface.h"

class TFramePacer;

class TGraphView : public QWidget, public TGraphSurface {
    Q_OBJECT
public:
    explicit TGraphView(QWidget* parent = nullptr);
    QImage& Pixels() override { return Picture; }
    // Asks for one frame until it comes, however many samples are drawn meanwhile.
    void CanvasChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowChanges();

    QImage Picture;
    TFramePacer* Pacer = nullptr;  // of the window the view is in when first drawn on
    bool FrameAsked = false;
};
