#pragma once

// What the coefficient dialogs show as the operator types: the predicted step figures of a
// G/H set from the profile and the fitted model the window holds, or why there are none.

#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "tuning/MotorFit.h"
#include "tuning/RoverProfile.h"
#include "tuning/Run.h"
#include "tuning/StepPrediction.h"

class TStepPredictor : public QObject {
    Q_OBJECT
public:
    void SetProfile(const TRoverProfile& profile);
    // A fit's outcome: its model when it can predict, else its refusal ("no model yet" while
    // there has been none).
    void SetFit(const TMotorFit& fit);
    const std::optional<TRoverProfile>& CurrentProfile() const { return Profile; }
    const TMotorFit& CurrentFit() const { return Fit; }

    // Why nothing can be predicted: "no profile of the rover's arithmetic", "no model yet", or
    // the fit's refusal; empty when sets can be.
    std::string Problem() const;
    // The figures of `coefficients` in the window's text form ("Step: 4000" ... "Error: 4"),
    // or the problem.
    std::string Text(const TLoopCoefficients& coefficients) const;
    // The capture predicted for a Position-control run with its coefficients and reference,
    // from its first measured position; nothing when nothing can be predicted.
    std::optional<TStepPrediction> PredictRun(const TRun& run) const;
    // Its positions; empty when nothing can be predicted.
    std::vector<double> PredictedRun(const TRun& run) const;

signals:
    // The profile or the model changed: every prediction may have.
    void Changed();

private:
    std::optional<TRoverProfile> Profile;
    TMotorFit Fit{std::nullopt, "no model yet"};
};
