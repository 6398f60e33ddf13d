#include "tuning/StepCapture.h"

#include <cmath>

void TStepCapture::Restart() {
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
            Capturing = TStepTraces{LevelReference, LevelActual, MotionSamplePeriod};
        }
        Started = true;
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
    if (int(Capturing->Reference.size()) < Points) {
        return false;
    }
    TStepTraces traces = std::move(*Capturing);
    Capturing.reset();
    const TStepResponse figures =
        MeasureStepResponse(traces.Reference, traces.Actual, traces.SamplePeriod);
    const std::optional<double> itae =
        MeasureItae(traces.Reference, traces.Actual, traces.SamplePeriod);
    Captured.push_back({std::move(traces), figures, itae});
    return true;
}
