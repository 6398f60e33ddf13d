/*
 * Builds a run from a finished capture and puts runs into words. RunOfCapture joins the capture's
 * traces with the rover's state. CoefficientChanges compares two runs, and ChangeLabel lists its
 * result after any change of control or auto mode. StepTimeSeconds finds the step through
 * RunStepSample.
 */
#include "tuning/Run.h"

TRun RunOfCapture(const TCapture& capture, const TRoverModel& rover, int64_t timeMs) {
    TRun run;
    run.TimeMs = timeMs;
    run.ControlMode = capture.ControlMode;
    run.AutoMode = rover.RoverAutoMode();
    run.SamplePeriod = capture.SamplePeriod;
    run.Reference = capture.Reference;
    run.Actual = capture.Actual;
    // The coefficients come from the rover model at the time of the call, not from the capture, so
    // the call has to come before they change.
    for (int i = 0; i < CoefficientCount; ++i) {
        run.Coefficients[size_t(i)] = rover.InEffect(i);
    }
    run.Figures = capture.Figures;
    return run;
}

const char* RunQuantity(const TRun& run) {
    return SteppedGraph(run.ControlMode) == TMotionGraph::Velocity ? "velocity" : "position";
}

// These words also go into the runs file and the figures' CSV, and the runs file's reader accepts
// only Velocity and Position.
const char* ControlModeName(int mode) {
    switch (mode) {
        case 2:
            return "Velocity";
        case 3:
            return "Position";
        default:
            return "---";
    }
}

size_t RunStepSample(const TRun& run) {
    return StepSample(run.Reference).value_or(0);
}

std::vector<TCoefficientChange> CoefficientChanges(const TRun& from, const TRun& to) {
    std::vector<TCoefficientChange> changes;
    for (int i = 0; i < CoefficientCount; ++i) {
        const TCoefficientInEffect& a = from.Coefficients[size_t(i)];
        const TCoefficientInEffect& b = to.Coefficients[size_t(i)];
        const bool aRead = a.Source != TCoefficientSource::NotRead;
        const bool bRead = b.Source != TCoefficientSource::NotRead;
        // A 0 that was not read and a 0 read from the rover differ, though the numbers match; one
        // value sent in one run and confirmed in the other does not.
        if (a.Value != b.Value || aRead != bRead) {
            changes.push_back({i, a, b});
        }
    }
    return changes;
}

namespace {
std::string ValueText(const TCoefficientInEffect& value) {
    return value.Source == TCoefficientSource::NotRead ? "?" : std::to_string(value.Value);
}

std::string OnOff(bool on) {
    return on ? "on" : "off";
}
}  // namespace

std::string ChangeText(const TCoefficientChange& change) {
    return std::string(CoefficientTable[size_t(change.Index)].Mirror) + ' ' +
           ValueText(change.From) + " -> " + ValueText(change.To);
}

std::string ChangeLabel(const TRun& previous, const TRun& run) {
    std::vector<std::string> parts;
    if (previous.ControlMode != run.ControlMode) {
        parts.push_back(std::string(ControlModeName(previous.ControlMode)) + " -> " +
                        ControlModeName(run.ControlMode));
    }
    if (previous.AutoMode != run.AutoMode) {
        parts.push_back("auto mode " + OnOff(previous.AutoMode) + " -> " + OnOff(run.AutoMode));
    }
    for (const TCoefficientChange& change : CoefficientChanges(previous, run)) {
        parts.push_back(ChangeText(change));
    }
    if (parts.empty()) {
        return "no change";
    }
    std::string label = parts.front();
    for (size_t i = 1; i < parts.size(); ++i) {
        label += ", " + parts[i];
    }
    return label;
}

double StepTimeSeconds(const TRun& run) {
    // The empty case is apart because size() - 1 would wrap round. With 100 samples, the step at
    // sample 40, a period of 0.02 s and a time of 10000 ms, 59 samples follow the step, so it came
    // at 10 - 1.18 = 8.82 s.
    const size_t after = run.Reference.empty() ? 0 : run.Reference.size() - 1 - RunStepSample(run);
    return double(run.TimeMs) / 1000 - double(after) * run.SamplePeriod;
}
