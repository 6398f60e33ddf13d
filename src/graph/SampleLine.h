#pragma once

// The memo line of a strip chart's sample pair: both samples in general format with up to 15
// significant digits ("%.15g"), joined by a comma. The integer samples print plainly.

#include <QString>

QString SampleLine(double trace1, double trace2);
