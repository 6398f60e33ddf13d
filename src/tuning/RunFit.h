#pragma once

// A run (Run.h) as the motor fit reads it: its position traces, and its six position-loop
// coefficients as read back only when the rover confirmed every one of them and ran them
// (auto mode off).

#include "tuning/MotorFit.h"
#include "tuning/Run.h"

TFitRun FitRunOf(const TRun& run);
