/*
 * Copies a run into the form the motor fit takes; the coefficients are copied whatever their
 * source, and ReadBack tells whether they are the ones the rover ran.
 */
#include "tuning/RunFit.h"

#include <algorithm>

TFitRun FitRunOf(const TRun& run) {
    TFitRun fit;
    fit.Name = run.Label;
    fit.Reference = run.Reference;
    fit.Position = run.Actual;
    for (size_t i = 0; i < fit.Coefficients.size(); ++i) {
        fit.Coefficients[i] = run.Coefficients[i].Value;
    }
    fit.PositionControl = run.ControlMode == 3;
    // A value merely sent does not count, nor does a confirmed one while auto mode is on.
    fit.ReadBack =
        !run.AutoMode && std::all_of(run.Coefficients.begin(), run.Coefficients.begin() + 6,
                                     [](const TCoefficientInEffect& c) {
                                         return c.Source == TCoefficientSource::Confirmed;
                                     });
    return fit;
}
