#pragma once

// A strip chart's picture with no widget behind it: a plain 501 x 256 image, for a station that
// runs without a window and for tests.

#include <QImage>

#include "graph/GraphSurface.h"

class TImageSurface : public TGraphSurface {
public:
    QImage& Pixels() override { return Picture; }
    void CanvasChanged() override { ++Changes; }

    QImage Picture{501, 256, QImage::Format_RGB32};
    int Changes = 0;  // draws announced
};
