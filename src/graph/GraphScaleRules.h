#pragma once

// What the graph scale lists mean: each value follows from the selected index alone.

// Units per division of a Y-scale list: 4 doubled once per step of the index (4, 8, ... 8192).
double TraceScaleForIndex(int index);

// Points of an X-scale list of itemCount entries: 250 halved (integer division) once per step
// below the last entry, plus one: 251, 126, 63 for the three entries.
int PointCountForIndex(int index, int itemCount);
