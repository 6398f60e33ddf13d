/*
 * Puts a run's predicted step figures into one line of text, each with its distance from the
 * measured one. PredictedFiguresText has FigureText word rise, overshoot, settling and error in
 * turn and joins the results with commas.
 */
#include "tuning/PredictedFigures.h"

namespace {

std::string FigureText(const char* name, const TStepFigure& measured, const TStepFigure& predicted,
                       TFigureUnit unit) {
    std::string text = std::string(name) + ' ';
    if (!predicted.Value) {
        return text + StepGapText(predicted.Gap);
    }
    text += FigureNumberText(*predicted.Value, unit);
    if (measured.Value) {
        // The subtraction comes before the rounding to text, so the bracket can differ in its last
        // digit from the difference of the two rounded figures.
        std::string difference = FigureNumberText(*measured.Value - *predicted.Value, unit);
        // A difference that rounds to nothing has no sign: "+0.0 %", never "-0.0 %".
        if (difference == '-' + FigureNumberText(0, unit)) {
            difference.erase(0, 1);
        }
        text += std::string(" (") + (difference.starts_with('-') ? "" : "+") + difference + ')';
    }
    return text;
}

}  // namespace

std::string PredictedFiguresText(const TStepResponse& measured, const TStepResponse& predicted) {
    return FigureText("rise", measured.RiseMs, predicted.RiseMs, TFigureUnit::Milliseconds) + ", " +
           FigureText("overshoot", measured.OvershootPercent, predicted.OvershootPercent,
                      TFigureUnit::Percent) +
           ", " +
           FigureText("settling", measured.SettlingMs, predicted.SettlingMs,
                      TFigureUnit::Milliseconds) +
           ", " + FigureText("error", measured.Error, predicted.Error, TFigureUnit::Whole);
}
