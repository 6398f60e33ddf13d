/*
 * Maps the rover's control mode to the motion graph it steps, and words the message for a graph
 * that it doesn't step.
 */
#include "acquisition/Capture.h"

std::optional<TMotionGraph> SteppedGraph(int controlMode) {
    switch (controlMode) {
        case 2:
            return TMotionGraph::Velocity;
        case 3:
            return TMotionGraph::Position;
        default:
            return std::nullopt;
    }
}

std::string NotSteppedText(int controlMode, TMotionGraph graph) {
    static const char* const modes[] = {nullptr, "Manual", "Velocity", "Position"};
    // Has to precede the lookup: modes[0] is null, and a std::string can't be built from it.
    if (controlMode < 1 || controlMode > 3) {
        return "No control mode is known: nothing is stepped.";
    }
    return std::string(modes[controlMode]) + " control does not step the " +
           (graph == TMotionGraph::Velocity ? "velocity." : "position.");
}
