/*
 * Cuts step captures out of a stream of sample pairs. Restart empties the state, then Take, called
 * once a pair in time order, keeps a short history of the current reference level. A reference
 * change seeds a capture from that history, and later pairs fill it until it is measured and
 * stored.
 */
#include "tuning/StepCapture.h"

#include <cmath>

void TStepCapture::Restart(TMotionGraph graph) {
    Graph = graph;
    LevelReference.clear();
    LevelActual.clear();
    Capturing.reset();
    Captured.clear();
    LastReference.reset();
    Started = false;
}

bool TStepCapture::Take(double reference, double actual) {
    const bool changed = LastReference && std::abs(reference - *LastReference) >= MinimumStep;
    LastReference = reference;
    if (changed) {
        // A step needs a whole pre-step share of its own level.
        if (Started && !Capturing && int(LevelReference.size()) == BeforeStep) {
            Capturing = TCapturedStep();
            Capturing->Graph = Graph;
            Capturing->ControlMode = Graph == TMotionGraph::Velocity ? 2 : 3;
            Capturing->Reference = LevelReference;
            Capturing->Actual = LevelActual;
            Capturing->SamplePeriod = MotionSamplePeriod;
        }
        Started = true;
        // The history restarts at any change, so one that comes fewer than BeforeStep pairs after
        // the last starts no capture.
        LevelReference.clear();
        LevelActual.clear();
    }
    if (int(LevelReference.size()) == BeforeStep) {
        LevelReference.erase(LevelReference.begin());
        LevelActual.erase(LevelActual.begin());
    }
    LevelReference.push_back(reference);
    LevelActual.push_back(actual);
    if (!Capturing) {
        return false;
    }
    Capturing->Reference.push_back(reference);
    Capturing->Actual.push_back(actual);
    // The 25 pairs copied from the history leave 226 to collect, the stepping pair included.
    if (int(Capturing->Reference.size()) < Points) {
        return false;
    }
    TCapturedStep step = std::move(*Capturing);
    Capturing.reset();
    step.Figures = MeasureStepResponse(step.Reference, step.Actual, step.SamplePeriod);
    step.Itae = MeasureItae(step.Reference, step.Actual, step.SamplePeriod);
    Captured.push_back(std::move(step));
    return true;
}
