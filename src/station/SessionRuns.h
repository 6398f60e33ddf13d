#pragma once

// The runs a recorded session holds, for the motor fit: every step of the position reference
// in its motion telemetry, cut as the window's triggered capture cuts it (25 samples before
// the step, 251 in all), with the control mode and the position-loop coefficients the rover
// last read back before it (none while auto mode is on: the rover then runs its own).

#include <QString>
#include <vector>

#include "tuning/MotorFit.h"

inline constexpr int SessionRunLength = 251;
inline constexpr int SessionRunBefore = 25;

// The runs of the session file at `path`, named "<file name> at <seconds> s"; false with the
// reason in `error` when the session cannot be read.
bool ReadSessionRuns(const QString& path, std::vector<TFitRun>& runs, QString& error);
