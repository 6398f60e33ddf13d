#include "tuning/StepPredictor.h"

#include "tuning/StepPrediction.h"

void TStepPredictor::SetFit(const TMotorFit& fit) {
    Fit = fit;
}

std::string TStepPredictor::Text(const TLoopCoefficients& coefficients) const {
    if (!Profile) {
        return "no profile of the rover's arithmetic";
    }
    if (!Fit.Model || !Fit.Refusal.empty()) {
        return Fit.Refusal;
    }
    const TFittedModel& model = *Fit.Model;
    return StepResponseText(
        PredictStep(*Profile, model.Motor, coefficients, StepReference(model.Step), model.Step.From)
            .Figures);
}
