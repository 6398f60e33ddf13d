/*
 * Holds the current profile and motor fit and turns them into predictions for a saved run or for a
 * set of coefficients. Problem is the common gate: PredictRun and Text ask it first and simulate
 * only when it returns an empty string.
 */
#include "tuning/StepPredictor.h"

void TStepPredictor::SetProfile(const TRoverProfile& profile) {
    Profile = profile;
    emit Changed();
}

void TStepPredictor::SetFit(const TMotorFit& fit) {
    Fit = fit;
    emit Changed();
}

std::optional<TStepPrediction> TStepPredictor::PredictRun(const TRun& run) const {
    if (!Problem().empty() || run.ControlMode != 3 || run.Actual.empty()) {
        return std::nullopt;
    }
    TLoopCoefficients coefficients{};
    for (size_t i = 0; i < coefficients.size(); ++i) {
        coefficients[i] = run.Coefficients[i].Value;
    }
    return PredictStep(*Profile, Fit.Model->Motor, coefficients, run.Reference, run.Actual[0]);
}

std::vector<double> TStepPredictor::PredictedRun(const TRun& run) const {
    std::optional<TStepPrediction> prediction = PredictRun(run);
    return prediction ? std::move(prediction->Position) : std::vector<double>{};
}

std::string TStepPredictor::Problem() const {
    if (!Profile) {
        return "no profile of the rover's arithmetic";
    }
    // A model can come with a refusal, which is passed on. An empty result means that Profile and
    // Fit.Model both hold values, which the callers rely on when they dereference them.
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
