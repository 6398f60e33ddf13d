#pragma once

// A stand-in for a graph's memo, and a velocity graph drawn on plain images.

#include <QStringList>
#include <memory>

#include "graph/GraphSurface.h"
#include "graph/ImageSurface.h"
#include "graph/MyGraph.h"

// A plain list of lines.

struct TLinesMemo : TGraphMemo {
    QStringList Lines;

    void Clear() override { Lines.clear(); }
    void AppendLine(const QString& line) override { Lines.append(line); }
    int LineCount() const override { return static_cast<int>(Lines.size()); }
    void RemoveFirstLine() override { Lines.removeFirst(); }
    void ReplaceLines(const QStringList& lines) override { Lines = lines; }
};

// A velocity graph as the window sets it up: 4 ms samples, green and red traces, 251 points,
// scale 128 on both traces.
struct TVelocityGraph {
    TVelocityGraph() {
        GraphSettings settings;
        settings.Image = &Surface;
        settings.Memo = &Memo;
        settings.SamplePeriod = 0.004;
        settings.PointCount = 251.0;
        settings.Trace1Color = 0x008000;
        settings.Trace2Color = 0x0000FF;
        Graph = std::make_unique<TMyGraph>(settings);
        Graph->SetTrace1Scale(128);
        Graph->SetTrace2Scale(128);
    }
    // One sample pair as the motion telemetry feeds it, on the roll display.
    void Roll(int trace1, int trace2, bool grid = true) {
        Graph->PutTrace1Sample(trace1);
        Graph->PutTrace2Sample(trace2);
        Graph->RollFrame(grid);
    }

    TImageSurface Surface;
    TLinesMemo Memo;
    std::unique_ptr<TMyGraph> Graph;
};
