#include "graph/SampleLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Whether "%.15g" prints the sample as the integer it is. The samples are integers, and
// printing those directly is many times faster.
bool PrintsAsInteger(double value) {
    const bool negativeZero = value == 0 && std::signbit(value);  // "%.15g" prints "-0"
    return value == std::trunc(value) && std::abs(value) < 1e15 && !negativeZero;
}

QString SampleText(double value) {
    if (PrintsAsInteger(value)) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::asprintf("%.15g", value);
}

}  // namespace

QString SampleLine(double trace1, double trace2) {
    if (!PrintsAsInteger(trace1) || !PrintsAsInteger(trace2)) {
        return SampleText(trace1) + QLatin1Char(',') + SampleText(trace2);
    }
    // Both integers of at most 16 characters, written out and made a string at once.
    char text[40];
    char* end = std::to_chars(text, text + 16, static_cast<int64_t>(trace1)).ptr;
    *end++ = ',';
    end = std::to_chars(end, end + 16, static_cast<int64_t>(trace2)).ptr;
    return QString::fromLatin1(text, end - text);
}
