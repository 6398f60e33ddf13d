#pragma once

// Step-response figures of one triggered capture of a motion graph: the reference (trace 1)
// and the actual value (trace 2), oldest sample first, one sample period apart.
//
// How the figures are measured (n: samples in the capture, T: the sample period):
// - The step. The reference's mid level lies halfway between its smallest and largest sample;
//   the step is at the first sample on the other side of the mid level from the first sample.
//   The response runs from the step to the end of the capture, or to the first later sample
//   back on the first side, the reference's next step, whichever comes first (a long capture
//   of a square-wave reference holds the step back as well).
// - The last tenth: the last n / 10 samples of the response (at least one; the whole response
//   when it is shorter).
// - Step = final reference - initial level, where the initial level is the mean of the
//   reference before the step and the final reference its mean over the last tenth. "No step"
//   when the reference never crosses its mid level or |Step| < MinimumStep; every figure is
//   then missing for that reason.
// - The actual's start is its mean before the step, its final value its mean over the last
//   tenth.
// - Rise: from the first response sample at or past 10 % of the way from the actual's start
//   toward the final reference to the first at or past 90 %. "Never reaches 90 %" when no
//   response sample gets that far.
// - Overshoot: the largest excursion of the actual beyond its final value in the step's
//   direction, over the response, in per cent of |Step|; 0 when it never goes beyond.
// - Settling: the band is +-2 % of |Step| around the actual's final value (its edges count as
//   inside). The time runs from the step to the sample after the last response sample outside
//   the band (0 when none is outside). "Not settled" when that last sample outside lies in the
//   last tenth, or when the actual still drifts there: the mean of the last tenth's second
//   half differs from that of its first half by more than half the band (a capture that ends
//   during a slow approach would otherwise look settled around wherever it stopped).
// - Error (steady-state): final reference - the actual's final value.
// - Wrapped: the actual jumps by more than half the 16-bit range (32768) from one sample to
//   the next, as a runaway's position does when it wraps past 32767 to -32768. Its means and
//   levels then mean nothing, so rise, overshoot, settling and error are all "wrapped".
// Times are whole numbers of samples times T, in milliseconds; Step and Error are in the
// traces' own units (the rover's).

#include <optional>
#include <span>
#include <string>

// Smallest change of the reference that counts as a step: one division of the finest Y scale.
// A smaller change is quantisation or noise, not a set-point step.
inline constexpr double MinimumStep = 4;

// Why a figure has no value.
enum class TStepGap {
    NoStep,          // the reference does not step
    NeverReaches90,  // the actual never gets 90 % of the way to the final reference
    NotSettled,      // the actual is still outside the band, or drifting, in the last tenth
    Wrapped,         // the actual wraps around its 16-bit range (a runaway), no level holds
};

// One figure: its value, or the reason there is none.
struct TStepFigure {
    std::optional<double> Value;
    TStepGap Gap = TStepGap::NoStep;  // read only when Value is empty
};

struct TStepResponse {
    TStepFigure Step;              // rover units; negative for a falling step
    TStepFigure RiseMs;            // 10 % to 90 %
    TStepFigure OvershootPercent;  // per cent of |Step|
    TStepFigure SettlingMs;        // into the 2 % band for good
    TStepFigure Error;             // steady-state error, rover units
};

// Where the first step of a reference lies, as the figures find it: the response is the
// samples [Start, End). Nothing when the reference never crosses its mid level.
struct TStepPlace {
    size_t Start;
    size_t End;
};
std::optional<TStepPlace> FindReferenceStep(std::span<const double> reference);

// Measures the first step of the reference in a capture. Both traces are read oldest first;
// the samples of the longer one beyond the shorter one's length are ignored. samplePeriod is
// the seconds between two samples (the graph's SamplePeriod) and must be positive.
TStepResponse MeasureStepResponse(std::span<const double> reference, std::span<const double> actual,
                                  double samplePeriod);

// The sample at which MeasureStepResponse finds the reference's first step; nothing when the
// reference never crosses its mid level.
std::optional<size_t> StepSample(std::span<const double> reference);

// The integral of time times the absolute error, ITAE = sum of t |reference - actual| T over
// the response of the first step (the samples MeasureStepResponse measures), t running from 0
// at the step: rover units times seconds squared. Nothing when the reference does not step.
std::optional<double> MeasureItae(std::span<const double> reference, std::span<const double> actual,
                                  double samplePeriod);

// Why a figure has no value, as the figures read: "no step", "never reaches 90 %", "not
// settled", "wrapped".
std::string StepGapText(TStepGap gap);

// The figures as display text, one per line, lines separated by '\n' and no break at the end:
// "Step: 1000", "Rise: 12 ms", "Overshoot: 8.0 %", "Settling: 40 ms", "Error: -3". Step and
// Error are rounded to whole units, times to at most six significant digits, the overshoot to
// a tenth of a per cent. A missing figure reads "no step", "never reaches 90 %",
// "not settled" or "wrapped" in place of its number.
std::string StepResponseText(const TStepResponse& response);

// How that text writes a figure's number: whole units, milliseconds or per cent.
enum class TFigureUnit { Whole, Milliseconds, Percent };
std::string FigureNumberText(double value, TFigureUnit unit);
