/*
 * Brings the picture up to date before handing it out, and builds a memo's default roll step from
 * its append, count and remove calls.
 */
#include "graph/GraphSurface.h"

#include "graph/MyGraph.h"
#include "graph/SampleLine.h"

QImage& TGraphSurface::Canvas() {
    RenderChanges();
    return Pixels();
}

QRect TGraphSurface::RenderChanges() {
    // With no graph attached the stored pixels stay as they are.
    return Graph != nullptr ? Graph->Render() : QRect();
}

void TGraphMemo::RollLine(const QString& line, int maxLines) {
    AppendLine(line);
    if (LineCount() > maxLines) {
        RemoveFirstLine();
    }
}

void TGraphMemo::RollSamples(double trace1, double trace2, int maxLines) {
    RollLine(SampleLine(trace1, trace2), maxLines);
}
