#pragma once

// Runs a step experiment on the rover, trial after trial, without the operator: reads the set
// in effect, then for each trial uploads its set with the dialogs' packets, reads all of it
// back and compares (a mismatch fails that trial, named, and the experiment goes on), waits for
// the rover to stand still, starts the motors in the experiment's control mode with the guard
// watching, captures the asked reference steps (each kept as a run) and stops the motors. At the
// end the runs of the best trial are noted so, and it restores the
// `keep` set and confirms it by read-back. A rover that stops answering ends the experiment
// after the motors-off packet and what can be restored.
//
// Time is the link clock's: a timer ticks the waits; tests driving the clock call Tick.

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "rover/CoefficientSet.h"
#include "tuning/CoefficientTransfer.h"
#include "tuning/ExperimentFile.h"
#include "tuning/Guard.h"
#include "tuning/StepCapture.h"

class QTimer;
class TAcquisition;
class TLinkClock;
class TRoverModel;
class TRunList;

struct TTrialResult {
    int Trial = 0;  // 1 for the first
    std::string Label;
    std::vector<int16_t> Values;  // of the varied coefficients, in the experiment's order
    TCoefficientValues Set{};
    std::vector<TCapturedStep> Steps;
    std::vector<int> RunIds;     // of its steps in the run list
    std::string ReadBack;        // "ok", the first mismatch, or "no read-back"
    std::string Guard;           // empty, or what the guard did
    std::string Note;            // empty, or why the trial did not capture its steps
    std::optional<double> Cost;  // of its worst step; none for a trial that did not complete
    int Worst = -1;              // index in Steps of that step
    bool CutShort = false;       // cancelled, or the rover fell silent, before its end

    bool Completed() const { return Cost.has_value(); }
    // Every step captured settled.
    bool Settled() const;
};

enum class TExperimentEnd { Completed, Cancelled, RoverSilent, CouldNotStart };

struct TExperimentOutcome {
    TExperimentEnd End = TExperimentEnd::Completed;
    bool GuardTripped = false;
    int Best = -1;  // index in the results of the best trial; -1: none
    bool KeptConfirmed = false;
    std::string Message;  // what happened at the end, for the operator
};

class TExperimentRunner : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t TelemetryWait = 1000;  // ms without a sample: the rover is silent
    static constexpr uint32_t RestWait = 2000;       // ms at most to wait for the rover to stop
    static constexpr uint32_t StepWait = 5000;       // ms per step before giving the trial up

    // Each captured step becomes a run in `runs`, labelled with its trial ("trial 3 b0=128").
    TExperimentRunner(TRoverModel& rover, TAcquisition& acquisition, TGuard& guard, TRunList& runs,
                      TLinkClock& clock, QObject* parent = nullptr);

    void Start(const TExperiment& experiment);
    // Stops the motors and restores the previous set, confirmed, then Finished.
    void Cancel();
    bool Running() const { return Phase != TPhase::Idle; }
    // Advances the waits by the link clock (a timer calls it while running).
    void Tick();

    const TExperiment& Experiment() const { return Plan; }
    const std::vector<TTrialResult>& Results() const { return Trials; }
    // Seconds the rest of the experiment should take, from the trials so far; none before the
    // first trial ends.
    std::optional<double> SecondsLeft() const;
    // The index in Results of the trial of least cost among those that completed, read back
    // as sent and did not trip the guard; -1 for none. The earlier wins a tie.
    int BestTrial() const;
    // 1-based trial under way.
    int CurrentTrial() const { return Current + 1; }

signals:
    void Progress(int trial, int count, std::optional<double> secondsLeft);
    void TrialFinished(const TTrialResult& result);
    void Finished(const TExperimentOutcome& outcome);

private:
    enum class TPhase {
        Idle,
        ReadingStart,
        Uploading,
        Resting,
        Capturing,
        GuardRestoring,
        Keeping
    };

    void TransferDone(const TTransferResult& result);
    void NextTrial();
    void BeginCapture();
    void TakeSample(TMotionQuantity quantity, int16_t value);
    // Tells of the trial under way once, with TrialFinished.
    void ReportTrial();
    void EndTrial();
    void GuardRestored(const QString& message, bool confirmed);
    void EndExperiment(TExperimentEnd end, std::string message);
    void Done();
    TGuardedQuantity Quantity() const;
    std::optional<double> StepCost(const TCapturedStep& step) const;

    TRoverModel& Rover;
    TAcquisition& Acquisition;
    TGuard& Guard;
    TRunList& Runs;
    TLinkClock& Clock;
    TCoefficientTransfer Transfer;
    QTimer* Timer;
    QMetaObject::Connection Sampling;  // to the rover's samples, while an experiment runs

    TExperiment Plan;
    TPhase Phase = TPhase::Idle;
    bool CancelAsked = false;
    bool StartedStream = false;
    std::optional<TCoefficientValues> Previous;
    TCoefficientValues StartSet{};
    std::vector<TTrialResult> Trials;
    int Current = -1;
    int Reported = 0;  // trials told of with TrialFinished
    TStepCapture Capture;
    int16_t LastReference = 0;
    int StillSamples = 0;
    uint32_t PhaseSince = 0;    // link clock at the start of the phase
    uint32_t LastSampleAt = 0;  // link clock at the last sample
    uint32_t TrialStartedAt = 0;
    std::vector<double> Durations;          // seconds, of every trial so far
    std::vector<double> CapturedDurations;  // of those that captured their steps
    uint32_t LastProgress = 0;
    TExperimentOutcome Outcome;
};
