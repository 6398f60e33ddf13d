/*
 * Finds the step in a reference trace and measures how the actual trace follows it.
 * FindReferenceStep gives the half-open range of samples the step holds, and the measurements work
 * inside that range, with the samples before it as the starting level and its last samples as the
 * final level. A figure that can't be measured carries a reason instead of a number, and the text
 * functions at the end print one or the other.
 */
#include "acquisition/StepResponse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

// Splits the samples at the midpoint between lowest and highest. For 0, 0, 100, 100, 0 the
// midpoint is 50, Start is 2 and End is 4. Start is at least 1, since the first sample is on its
// own side, so callers can average what lies before it. A constant trace has no second side and
// gives no step.
std::optional<TStepPlace> FindReferenceStep(std::span<const double> reference) {
    if (reference.empty()) {
        return std::nullopt;
    }
    const auto [low, high] = std::minmax_element(reference.begin(), reference.end());
    const double mid = (*low + *high) / 2;
    const bool firstHigh = reference.front() >= mid;
    const auto onFirstSide = [&](double v) { return (v >= mid) == firstHigh; };
    const auto start = std::find_if_not(reference.begin(), reference.end(), onFirstSide);
    if (start == reference.end()) {
        return std::nullopt;
    }
    // A step that never returns ends at the end of the trace.
    const auto end = std::find_if(start, reference.end(), onFirstSide);
    return TStepPlace{size_t(start - reference.begin()), size_t(end - reference.begin())};
}

namespace {

double Mean(std::span<const double> samples) {
    return std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
}

TStepFigure Known(double value) {
    return {value, {}};
}

TStepFigure Missing(TStepGap gap) {
    return {std::nullopt, gap};
}

// Samples from the first at or past 10 % of the way from `from` to `to` to the first at or
// past 90 %.
TStepFigure RiseSamples(std::span<const double> response, double from, double to) {
    const double way = to - from;
    const auto firstPast = [&](double share) {
        const double level = from + share * way;
        // Multiplying by way makes one test serve both directions: on a falling step both factors
        // are negative once the level is passed.
        return std::find_if(response.begin(), response.end(),
                            [&](double v) { return (v - level) * way >= 0; });
    };
    const auto at90 = firstPast(0.9);
    if (at90 == response.end()) {
        return Missing(TStepGap::NeverReaches90);
    }
    // A sample past 90 % is also past 10 %, so the second search always finds one. For 5, 20, 60,
    // 95 on the way from 0 to 100, the rise is 3 - 1 = 2 samples.
    return Known(double(at90 - firstPast(0.1)));
}

// The largest excursion past `finalValue` in the direction of `step`; 0 when there is none.
double Beyond(std::span<const double> response, double finalValue, double step) {
    const double direction = step > 0 ? 1 : -1;
    double beyond = 0;
    for (const double v : response) {
        beyond = std::max(beyond, direction * (v - finalValue));
    }
    return beyond;
}

// Whether the samples still drift: the mean of their second half differs from the mean of
// their first half by more than half the band.
bool Drifts(std::span<const double> samples, double band) {
    const size_t half = samples.size() / 2;
    // A single sample has no first half, and its mean would divide by zero.
    return half > 0 && std::abs(Mean(samples.subspan(half)) - Mean(samples.first(half))) > band / 2;
}

// Samples from the step until the actual stays within `band` of `finalValue`.
TStepFigure SettlingSamples(std::span<const double> response, double finalValue, double band,
                            size_t tail) {
    const auto outside = std::find_if(response.rbegin(), response.rend(),
                                      [&](double v) { return std::abs(v - finalValue) > band; });
    // Searching backwards finds the last sample outside the band; the distance from rend is the
    // index after it. If that is sample 7, the response settles at 8; if there is none, at 0.
    const auto settledAt = size_t(response.rend() - outside);
    // The whole tail has to lie within the band. The subtraction can't wrap below zero because the
    // caller keeps tail within the response.
    if (settledAt > response.size() - tail || Drifts(response.last(tail), band)) {
        return Missing(TStepGap::NotSettled);
    }
    return Known(double(settledAt));
}

// Whether the samples jump by more than half the 16-bit range between neighbours: a wrap.
bool Wraps(std::span<const double> samples) {
    return std::adjacent_find(samples.begin(), samples.end(), [](double a, double b) {
               // A 16-bit count going from 32767 to -32768 shows as a jump of 65535.
               return std::abs(b - a) > 32768;
           }) != samples.end();
}

std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Line(const char* label, const TStepFigure& figure, TFigureUnit unit) {
    return label + (figure.Value ? FigureNumberText(*figure.Value, unit) : StepGapText(figure.Gap));
}
}  // namespace

TStepResponse MeasureStepResponse(std::span<const double> reference, std::span<const double> actual,
                                  double samplePeriod) {
    const size_t n = std::min(reference.size(), actual.size());
    reference = reference.first(n);
    actual = actual.first(n);

    const TStepFigure none = Missing(TStepGap::NoStep);
    const std::optional<TStepPlace> place = FindReferenceStep(reference);
    if (!place) {
        return {none, none, none, none, none};
    }
    const size_t length = place->End - place->Start;
    // A tenth of the trace, but no more than the step holds: 25 samples of 251, or 10 if the step
    // lasts only 10. The length is at least 1, so the clamp's bounds are in order.
    const size_t tail = std::clamp<size_t>(n / 10, 1, length);
    const size_t tailStart = place->End - tail;
    const double finalReference = Mean(reference.subspan(tailStart, tail));
    const double step = finalReference - Mean(reference.first(place->Start));
    if (std::abs(step) < MinimumStep) {
        return {none, none, none, none, none};
    }

    // Only samples up to the end of the step are checked, as later ones enter no figure. The step
    // itself comes from the reference and stays known.
    if (Wraps(actual.first(place->End))) {
        const TStepFigure wrapped = Missing(TStepGap::Wrapped);
        return {Known(step), wrapped, wrapped, wrapped, wrapped};
    }
    const std::span<const double> response = actual.subspan(place->Start, length);
    const double actualStart = Mean(actual.first(place->Start));
    const double actualFinal = Mean(actual.subspan(tailStart, tail));

    const double msPerSample = samplePeriod * 1000;
    const auto inMs = [&](TStepFigure samples) {
        if (samples.Value) {
            *samples.Value *= msPerSample;
        }
        return samples;
    };
    // Rise is measured towards the reference, but overshoot and settling against the level the
    // actual itself reaches. With a step of 1000, a final actual of 980 and a peak of 1080, the
    // overshoot is 10 %, the band is 20 either side of 980 and the error is 20.
    return {Known(step), inMs(RiseSamples(response, actualStart, finalReference)),
            Known(Beyond(response, actualFinal, step) / std::abs(step) * 100),
            inMs(SettlingSamples(response, actualFinal, 0.02 * std::abs(step), tail)),
            Known(finalReference - actualFinal)};
}

std::optional<size_t> StepSample(std::span<const double> reference) {
    const std::optional<TStepPlace> place = FindReferenceStep(reference);
    return place ? std::optional<size_t>(place->Start) : std::nullopt;
}

std::string StepGapText(TStepGap gap) {
    switch (gap) {
        case TStepGap::NoStep:
            return "no step";
        case TStepGap::NeverReaches90:
            return "never reaches 90 %";
        case TStepGap::NotSettled:
            return "not settled";
        case TStepGap::Wrapped:
            return "wrapped";
    }
    return {};
}

// Sums time since the step times absolute error, times the sample period. The first sample weighs
// nothing; with errors 100, 50, 0 at 0.004 s the result is 1 * 0.004 * 50 * 0.004 = 0.0008.
std::optional<double> MeasureItae(std::span<const double> reference, std::span<const double> actual,
                                  double samplePeriod) {
    const size_t n = std::min(reference.size(), actual.size());
    const std::optional<TStepPlace> place = FindReferenceStep(reference.first(n));
    if (!place) {
        return std::nullopt;
    }
    double itae = 0;
    for (size_t k = place->Start; k < place->End; ++k) {
        itae += double(k - place->Start) * samplePeriod * std::abs(reference[k] - actual[k]);
    }
    return itae * samplePeriod;
}

std::string FigureNumberText(double value, TFigureUnit unit) {
    switch (unit) {
        case TFigureUnit::Whole:
            // Rounded as an integer, so that -0.4 reads 0 and not -0.
            return std::to_string(std::lround(value));
        case TFigureUnit::Milliseconds:
            // %g drops trailing zeros, so 12 prints as "12 ms".
            return Printed("%g ms", value);
        case TFigureUnit::Percent:
            return Printed("%.1f %%", value);
    }
    return {};
}

std::string StepResponseText(const TStepResponse& response) {
    return Line("Step: ", response.Step, TFigureUnit::Whole) + '\n' +
           Line("Rise: ", response.RiseMs, TFigureUnit::Milliseconds) + '\n' +
           Line("Overshoot: ", response.OvershootPercent, TFigureUnit::Percent) + '\n' +
           Line("Settling: ", response.SettlingMs, TFigureUnit::Milliseconds) + '\n' +
           Line("Error: ", response.Error, TFigureUnit::Whole);
}
