#include "graph/GraphSurface.h"

#include "graph/MyGraph.h"

QImage& TGraphSurface::Canvas() {
    if (Graph != nullptr) {
        Graph->Render();
    }
    return Pixels();
}

void TGraphMemo::RollLine(const QString& line, int maxLines) {
    AppendLine(line);
    if (LineCount() > maxLines) {
        RemoveFirstLine();
    }
}
