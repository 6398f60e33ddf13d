/*
 * Renders a chart's pending draw on demand and rolls its memo.
 */
#include "graph/GraphSurface.h"

#include "graph/MyGraph.h"

QImage& TGraphSurface::Canvas() {
    RenderChanges();
    return Pixels();
}

QRect TGraphSurface::RenderChanges() {
    // With no graph attached, the empty rectangle means nothing changed.
    return Graph != nullptr ? Graph->Render() : QRect();
}

void TGraphMemo::RollLine(const QString& line, int maxLines) {
    AppendLine(line);
    if (LineCount() > maxLines) {
        RemoveFirstLine();
    }
}
