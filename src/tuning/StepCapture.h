#pragma once

// The complete reference steps of one quantity's telemetry, captured as the window's triggered
// frames are (Points samples, BeforeStep of them before the step), with their step figures and
// ITAE. The first change of the reference after Restart is the motors starting from rest, not
// a step from one level to the other, and is not captured.

#include <optional>
#include <vector>

#include "acquisition/Capture.h"

// A captured step: both traces, oldest sample first, its figures, and its ITAE.
struct TCapturedStep : TCapture {
    std::optional<double> Itae;
};

class TStepCapture {
public:
    static constexpr int Points = 251;     // the triggered frame of the window's charts
    static constexpr int BeforeStep = 25;  // a tenth of it
    static constexpr double MotionSamplePeriod = 0.004;

    // The motors start in the control mode that steps `graph`: captures begin afresh and the
    // next reference change is the start.
    void Restart(TMotionGraph graph);
    // One sample pair. True when it completes a capture, the newest of Steps().
    bool Take(double reference, double actual);
    const std::vector<TCapturedStep>& Steps() const { return Captured; }

private:
    std::vector<double> LevelReference;  // the last BeforeStep samples of the current level
    std::vector<double> LevelActual;
    TMotionGraph Graph = TMotionGraph::Position;
    std::optional<TCapturedStep> Capturing;
    std::vector<TCapturedStep> Captured;
    std::optional<double> LastReference;
    bool Started = false;
};
