#pragma once

// The image control of a strip chart: it owns the picture and paints it in its paint event.

#include <QImage>
#include <QWidget>

#include "graph/GraphSurface.h"

class TGraphView : public QWidget, public TGraphSurface {
    Q_OBJECT
public:
    explicit TGraphView(QWidget* parent = nullptr);
    QImage& Pixels() override { return Picture; }
    // Asks for a paint once until it comes, however many samples are drawn meanwhile.
    void CanvasChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Picture;
    bool PaintAsked = false;
};
