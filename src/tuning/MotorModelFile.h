#pragma once

// The model file: a fitted motor model as `name = value` lines (files/NameValueLines.h), written
// by `dorvik --headless --fit` and read by `--predict` (docs/tuning-model.md):
//   # Dorvik motor model
//   gain = 29.2955              counts per second per drive step
//   time-constant = 0.149716    seconds
//   dead-time = 0               seconds
//   break-away = 33.3427        drive steps
//   sliding-friction = 10.2082  drive steps
//   fit-error = 0.00979         per cent of the step
//   step-from = -2000           the step its runs took: levels,
//   step-to = 2000
//   samples-before = 25         and samples before and after it
//   samples-after = 226
//   run = step 1                one line per run it was fitted on
// Lines end in CR LF, like the program's other files.

#include <optional>
#include <string>
#include <string_view>

#include "tuning/MotorFit.h"

std::string MotorModelText(const TFittedModel& model);

// The model as the Model view shows it, a line each: "Gain: 17.53 counts/s per step",
// "Time constant: 79.4 ms", "Dead time: 0.0 ms", "Break-away: 20.9 steps", "Sliding friction:
// 14.4 steps", "Fit error: 0.03 % of the step", "Step: -2000 to 2000".
std::string FittedModelSummary(const TFittedModel& model);

struct TMotorModelRead {
    std::optional<TFittedModel> Model;
    std::string Error;  // "Line 3: ..." or "The model gives no gain."
};
// Reads a model file's text: at most MaxNameValueFileBytes (files/NameValueNumbers.h).
TMotorModelRead ReadMotorModel(std::string_view text);
