#pragma once

// A run's predicted step figures beside its measured ones, as the Runs window shows them.

#include <string>

#include "acquisition/StepResponse.h"

// "rise 320 ms (+8 ms), overshoot 0.0 % (+0.0 %), settling 540 ms (-20 ms), error 4 (+0)":
// each predicted figure in the step box's form, then in brackets measured minus predicted. A
// missing predicted figure reads its reason ("settling not settled"); the difference is left
// out where either figure is missing. The step is the reference's, the same in both.
std::string PredictedFiguresText(const TStepResponse& measured, const TStepResponse& predicted);
