/*
 * Writes the trials of an experiment as CSV and sums up a single trial in one line. Both take the
 * figures from the step that Worst points at in the trial's Steps, a negative Worst meaning there
 * is none, and both print a figure through Figure, which puts the reason for a gap where a value
 * is lacking.
 */
#include "tuning/ExperimentResults.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Printed(const char* format, double value) {
    // Longer text is cut at 63 characters, not overrun.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Figure(const TStepFigure& figure, const char* format) {
    // The format may carry a unit, which then appears only with a value and not after a gap's
    // text.
    return figure.Value ? Printed(format, *figure.Value) : StepGapText(figure.Gap);
}

// Text with a comma, quote or line break is quoted and its quotes doubled: a "b", c becomes "a
// ""b"", c".
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

}  // namespace

std::string ExperimentResultsCsv(const TExperiment& experiment,
                                 const std::vector<TTrialResult>& trials) {
    std::string csv = "trial,label";
    for (const TVariedCoefficient& varied : experiment.Varied) {
        csv += std::string(",") + CoefficientTable[size_t(varied.Index)].Mirror;
    }
    csv += ",step,rise_ms,overshoot_pct,settling_ms,error,itae,readback,guard,note\r\n";
    for (const TTrialResult& trial : trials) {
        csv += std::to_string(trial.Trial) + "," + Field(trial.Label);
        // One column per varied coefficient was named in the header, so Values must hold as many,
        // in the same order.
        for (const int16_t value : trial.Values) {
            csv += "," + std::to_string(value);
        }
        if (trial.Worst >= 0) {
            const TCapturedStep& step = trial.Steps[size_t(trial.Worst)];
            const TStepResponse& f = step.Figures;
            csv += "," + Figure(f.Step, "%.0f") + "," + Figure(f.RiseMs, "%g") + "," +
                   Figure(f.OvershootPercent, "%.1f") + "," + Figure(f.SettlingMs, "%g") + "," +
                   Figure(f.Error, "%.0f") + "," +
                   (step.Itae ? Printed("%.2f", *step.Itae) : std::string());
        } else {
            // Six empty fields, from step to itae, keep the read-back, guard and note under their
            // headings.
            csv += ",,,,,,";
        }
        csv += "," + Field(trial.ReadBack) + "," + Field(trial.Guard) + "," + Field(trial.Note) +
               "\r\n";
    }
    return csv;
}

// The first thing that spoils a trial is told in place of its figures: a guard, then a read-back
// other than "ok", then a lack of figures. A note beside existing figures is left to the CSV.
std::string TrialSummary(const TTrialResult& trial) {
    std::string line = "trial " + std::to_string(trial.Trial) + " " + trial.Label + ": ";
    if (!trial.Guard.empty()) {
        return line + trial.Guard;
    }
    if (trial.ReadBack != "ok") {
        return line + trial.ReadBack;
    }
    if (trial.Worst < 0) {
        return line + (trial.Note.empty() ? "no figures" : trial.Note);
    }
    const TStepResponse& f = trial.Steps[size_t(trial.Worst)].Figures;
    const std::optional<double> itae = trial.Steps[size_t(trial.Worst)].Itae;
    return line + "rise " + Figure(f.RiseMs, "%g ms") + ", overshoot " +
           Figure(f.OvershootPercent, "%.1f %%") + ", settling " + Figure(f.SettlingMs, "%g ms") +
           (itae ? ", itae " + Printed("%.2f", *itae) : std::string());
}
