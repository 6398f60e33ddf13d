/*
 * Turns a scale list's selected index into a trace scale or a point count.
 */
#include "graph/GraphScaleRules.h"

double TraceScaleForIndex(int index) {
    double scale = 4.0;
    for (int i = 0; i < index; ++i) {
        scale *= 2;
    }
    return scale;
}

int PointCountForIndex(int index, int itemCount) {
    int value = 250;
    // Index 0 of three entries: 250, 125, 62, so 63 points.
    for (int c = itemCount - 1; index < c; --c) {
        value /= 2;
    }
    return value + 1;
}
