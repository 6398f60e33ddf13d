/*
 * Runs the motor model in sub-steps with the exact first-order response for a constant drive. The
 * constructor works out the per-sub-step factors and fills the delay ring with the earlier drive.
 * Advance then carries ring, speed and position from call to call, so it must be called once per
 * sample, in order.
 */
#include "tuning/MotorModel.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int SubSteps = 8;      // per sample
constexpr double RestSpeed = 1;  // counts per second
}  // namespace

// Delay needs SubStep, and Lag needs Decay, so the members' declaration order matters.
TMotorSimulation::TMotorSimulation(const TMotorModel& model, double samplePeriod, double position,
                                   double speed, double drive)
    : Model(model),
      SubStep(samplePeriod / SubSteps),
      Delay(std::max(0.0, model.DeadTime) / SubStep),
      Decay(std::exp(-SubStep / std::max(model.TimeConstant, 1e-6))),
      Lag(std::max(model.TimeConstant, 1e-6) * (1 - Decay)),
      Drives(size_t(Delay) + 2, drive),
      Speed(speed),
      Position(position) {}

double TMotorSimulation::Advance(double drive) {
    const size_t n = Drives.size();
    const auto whole = size_t(Delay);
    // A Delay of 2.4 gives whole 2 and part 0.4: 0.6 of the drive two sub-steps back plus 0.4 of
    // the one before, hence a ring of whole + 2.
    const double part = Delay - double(whole);
    for (int i = 0; i < SubSteps; ++i) {
        Newest = (Newest + 1) % n;
        Drives[Newest] = drive;
        // The drive of Delay sub-steps ago, between the two sub-steps it falls between.
        const double later = Drives[(Newest + n - whole) % n];
        const double earlier = Drives[(Newest + n - whole - 1) % n];
        const double d = later + part * (earlier - later);
        if (std::abs(Speed) < RestSpeed && std::abs(d) <= Model.BreakAway) {
            Speed = 0;
        } else {
            const double direction = Speed != 0 ? Speed : d;
            const double effective = d - std::copysign(Model.SlidingFriction, direction);
            // The exact first-order response over the sub-step, speed and travel.
            const double target = Model.Gain * effective;
            // Uses the speed at the sub-step's start, so it must precede the speed's update.
            Position += target * SubStep + (Speed - target) * Lag;
            Speed = target + (Speed - target) * Decay;
        }
    }
    return Position;
}
