#pragma once

// The results of an experiment as CSV, one row per trial (described in docs/experiments.md):
// trial, label, each varied coefficient, step, rise_ms, overshoot_pct, settling_ms, error, itae,
// readback, guard, note; the figures of the trial's worst step by the experiment's cost.
// Lines end in CR LF like the program's other files; a field holding a comma or a quote is
// quoted.

#include <string>
#include <vector>

#include "tuning/ExperimentFile.h"
#include "tuning/ExperimentRunner.h"

std::string ExperimentResultsCsv(const TExperiment& experiment,
                                 const std::vector<TTrialResult>& trials);

// One line for the operator: "trial 3 b0=128: rise 84 ms, overshoot 0.0 %, settling 540 ms,
// itae 12.34", or what kept the trial from its figures.
std::string TrialSummary(const TTrialResult& trial);
