#include "tuning/StepPredictor.h"

#include "tuning/StepPrediction.h"

void TStepPredictor::SetFit(const TMotorFit& fit) {
    Fit = fit;
}

std::string TStepPredictor::Problem() const {
    if (!Profile) {
        return "no profile of the rover's arithmetic";
    }
    return Fit.Model ? Fit.Refusal : (Fit.Refusal.empty() ? "no model yet" : Fit.Refusal);
}

std::string TStepPredictor::Text(const TLoopCoefficients& coefficients) const {
    if (std::string problem = Problem(); !problem.empty()) {
        return problem;
    }
    const TFittedModel& model = *Fit.Model;
    return StepResponseText(
        PredictStep(*Profile, model.Motor, coefficients, StepReference(model.Step), model.Step.From)
            .Figures);
}
