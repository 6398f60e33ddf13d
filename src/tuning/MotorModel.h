#pragma once

// A model of the rover's motor from drive to position, fitted from runs (MotorFit.h): a first-
// order speed response with dead time and friction. With d the drive in pulse-width steps from
// the profile's centre, delayed by DeadTime, and w the speed in encoder counts per second:
//   at rest (|w| < 1) and |d| <= BreakAway:  w stays 0;
//   otherwise:  TimeConstant dw/dt = Gain (d - SlidingFriction sign) - w,
// sign being that of w, or of d while at rest. The position is the integral of w.

#include <cstddef>
#include <vector>

struct TMotorModel {
    double Gain = 0;             // counts per second per drive step, at the settled speed
    double TimeConstant = 0;     // seconds
    double DeadTime = 0;         // seconds from the drive to the motor
    double BreakAway = 0;        // drive steps a motor at rest needs to start
    double SlidingFriction = 0;  // drive steps lost to friction in motion
};

// The model run one sample at a time.
class TMotorSimulation {
public:
    // At `position` with `speed`, the drive before the start at `drive` steps.
    TMotorSimulation(const TMotorModel& model, double samplePeriod, double position,
                     double speed = 0, double drive = 0);

    // Applies `drive` (steps from the centre) for one sample; returns the position at its end.
    double Advance(double drive);

private:
    TMotorModel Model;
    double SubStep;
    double Delay;                // sub-steps
    double Decay;                // of the speed's distance from its target over one sub-step
    double Lag;                  // travel lost over one sub-step per unit of that distance
    std::vector<double> Drives;  // ring of the drives of the last sub-steps
    size_t Newest = 0;
    double Speed = 0;
    double Position;
};
