#pragma once

// A completed triggered capture of the motion graph whose reference the control mode steps:
// both traces of the frame, oldest sample first, and their step-response figures.

#include <optional>
#include <string>
#include <vector>

#include "acquisition/StepResponse.h"

enum class TMotionGraph { Velocity, Position };

// The graph whose reference a control mode (0 ... 3) steps: the velocity in Velocity control
// (2), the position in Position control (3); none in the others.
std::optional<TMotionGraph> SteppedGraph(int controlMode);

// What a graph's step box says when the control mode does not step it: "Position control
// does not step the velocity.", "No control mode is known: nothing is stepped."
std::string NotSteppedText(int controlMode, TMotionGraph graph);

struct TCapture {
    TMotionGraph Graph = TMotionGraph::Position;
    int ControlMode = 0;
    std::vector<double> Reference;
    std::vector<double> Actual;
    double SamplePeriod = 0;  // seconds
    TStepResponse Figures;
};
