#pragma once

// Stand-ins for a graph's image and memo: a plain 501 x 256 picture and a list of lines.

#include <QImage>
#include <QStringList>

#include "graph/GraphSurface.h"

struct TImageSurface : TGraphSurface {
    QImage Picture{501, 256, QImage::Format_RGB32};
    int Changes = 0;  // draws announced

    QImage& Pixels() override { return Picture; }
    void CanvasChanged() override { ++Changes; }
};

struct TLinesMemo : TGraphMemo {
    QStringList Lines;

    void Clear() override { Lines.clear(); }
    void AppendLine(const QString& line) override { Lines.append(line); }
    int LineCount() const override { return static_cast<int>(Lines.size()); }
    void RemoveFirstLine() override { Lines.removeFirst(); }
    void ReplaceLines(const QStringList& lines) override { Lines = lines; }
};
