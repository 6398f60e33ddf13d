#include "graph/GraphSurface.h"

#include "graph/MyGraph.h"

QImage& TGraphSurface::Canvas() {
    if (Graph != nullptr) {
        Graph->Render();
    }
    return Pixels();
}
