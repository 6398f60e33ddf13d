/*
 * Places runs on a common time axis whose 0 is each run's step, and reads values off it.
 * RunTimesMs goes from sample to time and TraceValueAt back from time to sample, both through
 * RunStepSample, so the two have to stay inverse. OverlayExtent takes its times from the first and
 * CursorReadout its values from the second.
 */
#include "tuning/RunOverlay.h"

#include <algorithm>
#include <cmath>

#include "tuning/FigureWords.h"

std::vector<double> RunTimesMs(const TRun& run) {
    const auto step = double(RunStepSample(run));
    // As long as the longer trace, so that an index into either one is valid here.
    std::vector<double> times(std::max(run.Reference.size(), run.Actual.size()));
    for (size_t i = 0; i < times.size(); ++i) {
        times[i] = (double(i) - step) * run.SamplePeriod * 1000;
    }
    return times;
}

std::optional<double> TraceValueAt(const TRun& run, bool actual, double timeMs) {
    const std::vector<double>& trace = actual ? run.Actual : run.Reference;
    // With a period of 0.02 s and the step at sample 10, 45 ms gives round(2.25) + 10 = sample 12.
    // The index stays a double until the range check, as a size_t cannot hold a negative one.
    const double index =
        std::round(timeMs / (run.SamplePeriod * 1000)) + double(RunStepSample(run));
    if (trace.empty() || index < 0 || index > double(trace.size() - 1)) {
        return std::nullopt;
    }
    return trace[size_t(index)];
}

TOverlayExtent OverlayExtent(std::span<const TRun* const> runs) {
    bool any = false;
    TOverlayExtent extent;
    for (const TRun* run : runs) {
        for (const std::vector<double>* trace : {&run->Reference, &run->Actual}) {
            if (trace->empty()) {
                continue;
            }
            const auto [low, high] = std::ranges::minmax(*trace);
            const std::vector<double> times = RunTimesMs(*run);
            const double first = times.front();
            const double last = times[trace->size() - 1];
            // The first trace replaces the default extent; merging with it would force the
            // default's 0 and 1 into the result.
            if (!any) {
                extent = {first, last, low, high};
                any = true;
            }
            extent = {std::min(extent.FirstMs, first), std::max(extent.LastMs, last),
                      std::min(extent.Low, low), std::max(extent.High, high)};
        }
    }
    // The extent is kept from being zero wide or high: a single sample gets 1 ms, and a flat trace
    // at 5 spans 4 to 6.
    if (extent.LastMs <= extent.FirstMs) {
        extent.LastMs = extent.FirstMs + 1;
    }
    if (extent.High <= extent.Low) {
        extent = {extent.FirstMs, extent.LastMs, extent.Low - 1, extent.High + 1};
    }
    return extent;
}

std::string RunName(const TRun& run) {
    return '#' + std::to_string(run.Id) + ' ' + run.Label;
}

namespace {
std::string Value(std::optional<double> value) {
    return value ? ShortestNumber(*value) : "-";
}
}  // namespace

std::string CursorReadout(std::span<const TRun* const> runs, double aMs, double bMs) {
    std::string text = "A: " + ShortestNumber(aMs) + " ms, B: " + ShortestNumber(bMs) +
                       " ms, B - A: " + ShortestNumber(bMs - aMs) + " ms";
    for (const TRun* run : runs) {
        for (const bool actual : {false, true}) {
            const std::optional<double> a = TraceValueAt(*run, actual, aMs);
            const std::optional<double> b = TraceValueAt(*run, actual, bMs);
            text += '\n' + RunName(*run) + (actual ? " actual" : " reference") + ": A " + Value(a) +
                    ", B " + Value(b) + ", B - A " +
                    Value(a && b ? std::optional(*b - *a) : std::nullopt);
        }
    }
    return text;
}
