/*
 * Drives the rover through a series of coefficient trials as a state machine on Phase. Nothing
 * here blocks: a phase starts something and is ended by a callback, be it a finished transfer, a
 * motion sample, a signal of the guard or the timer's Tick. A trial goes through Uploading,
 * Resting and Capturing, with GuardRestoring after a trip; EndTrial then reports it and starts the
 * next. EndExperiment leads through Keeping, which uploads the set to leave on the rover, to Done.
 * The handlers check Phase, so it has to be set before the call that will bring the answer.
 */
#include "tuning/ExperimentRunner.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "acquisition/Acquisition.h"
#include "link/LinkClock.h"
#include "rover/RoverModel.h"
#include "tuning/Run.h"
#include "tuning/RunList.h"

namespace {
constexpr int TickInterval = 20;          // ms
constexpr uint32_t ProgressEvery = 1000;  // ms
constexpr int StillNeeded = 10;           // samples of a still rover before a trial starts
constexpr int VelocityControl = 2;
constexpr int PositionControl = 3;

// Stands for the cost of a step whose figure is missing, so that any finite cost beats it.
double Worst() {
    return std::numeric_limits<double>::infinity();
}
}  // namespace

// The empty check is needed because all_of is true for an empty range, which would let a trial
// without captures count as settled.
bool TTrialResult::Settled() const {
    return !Steps.empty() && std::ranges::all_of(Steps, [](const TCapturedStep& step) {
        return step.Figures.SettlingMs.Value.has_value();
    });
}

TExperimentRunner::TExperimentRunner(TRoverModel& rover, TAcquisition& acquisition, TGuard& guard,
                                     TRunList& runs, TLinkClock& clock, QObject* parent)
    : QObject(parent),
      Rover(rover),
      Acquisition(acquisition),
      Guard(guard),
      Runs(runs),
      Clock(clock),
      Transfer(rover, clock),
      Timer(new QTimer(this)) {
    Timer->setInterval(TickInterval);
    connect(Timer, &QTimer::timeout, this, &TExperimentRunner::Tick);
    connect(&Transfer, &TCoefficientTransfer::Finished, this, &TExperimentRunner::TransferDone);
    connect(&Guard, &TGuard::Tripped, this, [this](const QString& what) {
        // Leaving Capturing here stops samples and timeouts from ending the trial while the guard
        // restores its set. GuardRestored accepts the result only in the new phase, so this has to
        // run before Restored is emitted.
        if (Phase == TPhase::Capturing) {
            Trials.back().Guard = "Guard: " + what.toStdString();
            Phase = TPhase::GuardRestoring;
        }
    });
    connect(&Guard, &TGuard::Restored, this, &TExperimentRunner::GuardRestored);
}

TGuardedQuantity TExperimentRunner::Quantity() const {
    return Plan.Mode == TExperimentMode::Velocity ? TGuardedQuantity::Velocity
                                                  : TGuardedQuantity::Position;
}

void TExperimentRunner::Start(const TExperiment& experiment) {
    Plan = experiment;
    Trials.clear();
    Durations.clear();
    CapturedDurations.clear();
    Reported = 0;
    Current = -1;
    CancelAsked = false;
    Previous.reset();
    Outcome = {};
    // Remembered so that Done stops the stream only if this experiment started it.
    StartedStream = !Rover.SynchronousMode();
    if (StartedStream) {
        Acquisition.Start();
    }
    Rover.SendMotors(false);
    Rover.SendControlMode(Plan.Mode == TExperimentMode::Velocity ? VelocityControl
                                                                 : PositionControl);
    Phase = TPhase::ReadingStart;
    // The samples are taken only while an experiment runs: a signal's call per sample costs.
    if (!Sampling) {
        // Made only when there is no connection yet: a second one would deliver each sample twice.
        Sampling = connect(&Rover, &TRoverModel::MotionSampleReceived, this,
                           &TExperimentRunner::TakeSample);
    }
    PhaseSince = Clock.TickCount();
    Timer->start();
    // The first trial waits for this read, since TransferDone needs the set in effect as the one
    // to restore at the end.
    Transfer.ReadAll();
}

void TExperimentRunner::Cancel() {
    if (Phase == TPhase::Idle || Phase == TPhase::Keeping) {
        return;
    }
    // The flag serves the phases that await an answer: TransferDone and NextTrial look at it when
    // the answer comes. Resting and Capturing have no transfer under way, so they end at once.
    CancelAsked = true;
    if (Phase == TPhase::Resting || Phase == TPhase::Capturing) {
        Trials.back().Note = "cancelled";
        Trials.back().CutShort = true;
        EndExperiment(TExperimentEnd::Cancelled, "cancelled");
    }
    // Otherwise a read-back or the guard's restore is awaited; its end ends the experiment.
}

void TExperimentRunner::TransferDone(const TTransferResult& result) {
    switch (Phase) {
        case TPhase::ReadingStart:
            if (!result.Confirmed) {
                Outcome.End = TExperimentEnd::CouldNotStart;
                Outcome.Message = "the rover did not read its coefficients back: " + result.Problem;
                Rover.SendMotors(false);
                // EndExperiment is passed over because it may upload Previous, which has no value
                // yet.
                Done();
                return;
            }
            Previous = result.ReadBack;
            StartSet = Plan.StartSet.value_or(*Previous);
            // Gives the guard something to restore from the first trial on; a trial that settles
            // replaces it through NoteSettled.
            Guard.SetFallback(*Previous, QStringLiteral("the previous set"));
            NextTrial();
            return;
        case TPhase::Uploading:
            Trials.back().ReadBack = result.Confirmed ? "ok" : result.Problem;
            if (result.NoAnswer) {
                Trials.back().ReadBack = "no read-back";
                Trials.back().CutShort = true;
                EndExperiment(TExperimentEnd::RoverSilent, "the rover stopped answering in trial " +
                                                               std::to_string(Trials.back().Trial) +
                                                               ": " + result.Problem);
            } else if (!result.Confirmed || CancelAsked) {
                // A set that read back wrong is not run: the trial ends without a cost, ReadBack
                // tells why, and NextTrial goes on, or ends the experiment if a cancel is pending.
                Trials.back().Note = CancelAsked ? "cancelled" : "";
                Trials.back().CutShort = CancelAsked;
                EndTrial();
            } else {
                Phase = TPhase::Resting;
                PhaseSince = Clock.TickCount();
                StillSamples = 0;
            }
            return;
        case TPhase::Keeping: {
            Outcome.KeptConfirmed = result.Confirmed;
            std::string& message = Outcome.Message;
            // Extends the text EndExperiment left, for example to "cancelled; keeping the previous
            // set; restored and read back OK".
            message += message.empty() ? "" : "; ";
            message += result.Confirmed ? "restored and read back OK"
                                        : "the restore could not be confirmed: " + result.Problem;
            Done();
            return;
        }
        default:
            return;
    }
}

void TExperimentRunner::NextTrial() {
    if (CancelAsked) {
        EndExperiment(TExperimentEnd::Cancelled, "cancelled");
        return;
    }
    // Current starts at -1, so with 3 trials it takes 0, 1 and 2, and the fourth call makes it 3
    // and ends the experiment.
    if (++Current == Plan.TrialCount()) {
        EndExperiment(TExperimentEnd::Completed, {});
        return;
    }
    TTrialResult trial;
    trial.Trial = Current + 1;
    trial.Label = Plan.TrialLabel(Current);
    trial.Values = Plan.TrialValues(Current);
    trial.Set = Plan.TrialSet(Current, StartSet);
    Trials.push_back(trial);
    // Set before Progress goes out, as SecondsLeft measures the trial under way from here.
    TrialStartedAt = Clock.TickCount();
    emit Progress(CurrentTrial(), Plan.TrialCount(), SecondsLeft());
    LastProgress = Clock.TickCount();
    Phase = TPhase::Uploading;
    PhaseSince = Clock.TickCount();
    Transfer.Upload(trial.Set);
}

void TExperimentRunner::BeginCapture() {
    Capture.Restart(Quantity() == TGuardedQuantity::Velocity ? TMotionGraph::Velocity
                                                             : TMotionGraph::Position);
    // The guard watches before the motors start, so that it sees the response from the beginning.
    Guard.Watch(Quantity());
    Rover.SendResetPosition();
    Rover.SendMotors(true);
    Phase = TPhase::Capturing;
    PhaseSince = Clock.TickCount();
    // Samples taken while resting do not update this time, so without the line an old value would
    // pass for silence at the next Tick.
    LastSampleAt = PhaseSince;
}

// The rover sends each sample's reference before its actual value.
void TExperimentRunner::TakeSample(TMotionQuantity quantity, int16_t value) {
    if (Phase == TPhase::Resting && quantity == TMotionQuantity::Velocity) {
        // Counts still samples in a row: nine slow ones and then a fast one put it back to 0.
        StillSamples = std::abs(value) < MinimumStep ? StillSamples + 1 : 0;
        if (StillSamples >= StillNeeded) {
            BeginCapture();
        }
        return;
    }
    if (Phase != TPhase::Capturing) {
        return;
    }
    const bool velocity = Quantity() == TGuardedQuantity::Velocity;
    if (quantity == (velocity ? TMotionQuantity::RefVelocity : TMotionQuantity::RefPosition)) {
        LastReference = value;
    } else if (quantity == (velocity ? TMotionQuantity::Velocity : TMotionQuantity::Position)) {
        // Only the actual value of the experiment's own quantity holds off the telemetry wait;
        // other samples do not.
        LastSampleAt = Clock.TickCount();
        if (!Capture.Take(LastReference, value)) {
            return;
        }
        TTrialResult& trial = Trials.back();
        TRun run = RunOfCapture(Capture.Steps().back(), Rover, QDateTime::currentMSecsSinceEpoch());
        run.Label = "trial " + std::to_string(trial.Trial) + " " + trial.Label;
        trial.RunIds.push_back(Runs.AddCapture(std::move(run)).Id);
        if (int(Capture.Steps().size()) == Plan.Steps) {
            // The motors and the guard go off before the figures are worked out, as the rover has
            // nothing more to do in this trial.
            Rover.SendMotors(false);
            Guard.Disarm();
            trial.Steps = Capture.Steps();
            // Starting below every cost makes the first step the worst so far. Costs of 3, none
            // and 5 become 3, infinity and 5, so Worst is 1 and Cost is infinite: the trial still
            // counts as completed but loses to any finite one.
            double worst = -Worst();
            for (size_t i = 0; i < trial.Steps.size(); ++i) {
                const double cost = StepCost(trial.Steps[i]).value_or(Worst());
                if (cost > worst) {
                    worst = cost;
                    trial.Worst = int(i);
                }
            }
            trial.Cost = worst;
            // Settled guarantees a settling time in each step, so the dereference below has a
            // value. Steps of 400 and 1500 ms tell the guard 1.5 s, and this set becomes its
            // fallback.
            if (trial.Settled()) {
                double longest = 0;
                for (const TCapturedStep& step : trial.Steps) {
                    longest = std::max(longest, *step.Figures.SettlingMs.Value / 1000);
                }
                Guard.NoteSettled(Quantity(), longest, trial.Set,
                                  QStringLiteral("the set of trial %1").arg(trial.Trial));
            }
            // Has to come last: NextTrial appends to Trials, which can move its elements and leave
            // the reference `trial` dangling.
            EndTrial();
        }
    }
}

// Gives none when the chosen figure is missing, which TakeSample turns into an infinite cost.
std::optional<double> TExperimentRunner::StepCost(const TCapturedStep& step) const {
    switch (Plan.Cost) {
        case TExperimentCost::Itae:
            return step.Itae;
        case TExperimentCost::Overshoot:
            return step.Figures.OvershootPercent.Value;
        case TExperimentCost::Settling:
            return step.Figures.SettlingMs.Value;
        case TExperimentCost::Rise:
            return step.Figures.RiseMs.Value;
    }
    return std::nullopt;
}

// Reported makes a second call for the same trial do nothing, as EndTrial and EndExperiment both
// come here. After the last of 3 trials EndTrial brings it to 3 and the call from EndExperiment
// stays silent; a trial cancelled while capturing is reported by EndExperiment alone.
void TExperimentRunner::ReportTrial() {
    if (Reported < int(Trials.size())) {
        Reported = int(Trials.size());
        const double seconds = double(Clock.TickCount() - TrialStartedAt) / 1000;
        Durations.push_back(seconds);
        if (Trials.back().Completed()) {
            CapturedDurations.push_back(seconds);
        }
        emit TrialFinished(Trials.back());
    }
}

void TExperimentRunner::EndTrial() {
    ReportTrial();
    NextTrial();
}

void TExperimentRunner::GuardRestored(const QString& message, bool confirmed) {
    // A restore the guard makes outside an experiment's trial reaches this slot too and has to be
    // passed over.
    if (Phase != TPhase::GuardRestoring) {
        return;
    }
    Trials.back().Guard = message.toStdString();
    Outcome.GuardTripped = true;
    // A confirmed restore shows that the rover still answers, so the next trial may run.
    if (confirmed) {
        EndTrial();
    } else {
        EndExperiment(TExperimentEnd::RoverSilent, "the guard's restore in trial " +
                                                       std::to_string(Trials.back().Trial) +
                                                       " was not confirmed");
    }
}

void TExperimentRunner::Tick() {
    const uint32_t now = Clock.TickCount();
    Transfer.Tick();
    // The guard has no timer of its own, so its restore gets its ticks here.
    Guard.Restorer().Tick();
    if (Phase == TPhase::Resting && now - PhaseSince >= RestWait) {
        // Reached when the rover has not come to rest in time or sends nothing. A silent one is
        // then found by the telemetry wait, about 2000 + 1000 ms after its upload was confirmed.
        BeginCapture();
    } else if (Phase == TPhase::Capturing && now - LastSampleAt >= TelemetryWait) {
        Trials.back().Note = "no telemetry";
        Trials.back().ReadBack = "no read-back";
        Trials.back().CutShort = true;
        EndExperiment(TExperimentEnd::RoverSilent, "the rover stopped sending telemetry in trial " +
                                                       std::to_string(Trials.back().Trial));
    } else if (Phase == TPhase::Capturing &&
               now - PhaseSince >= StepWait * uint32_t(Plan.Steps + 1)) {
        // The limit is 5000 ms for each asked step and one more, so 3 steps get 20000 ms. Samples
        // still arrive here, so only this trial is given up and the next follows.
        Rover.SendMotors(false);
        Guard.Disarm();
        Trials.back().Note = "the reference did not step";
        EndTrial();
    }
    // Phase is looked at afresh, since the branches above may have changed it. While the first
    // read is awaited this can report trial 0, with no estimate.
    if (Running() && Phase != TPhase::Keeping && now - LastProgress >= ProgressEvery) {
        LastProgress = now;
        emit Progress(CurrentTrial(), Plan.TrialCount(), SecondsLeft());
    }
}

// Trials that captured their steps show how long a trial takes; the others (refused, tripped)
// end early and say little.
std::optional<double> TExperimentRunner::SecondsLeft() const {
    const std::vector<double>& durations =
        CapturedDurations.empty() ? Durations : CapturedDurations;
    if (durations.empty()) {
        return std::nullopt;
    }
    double mean = 0;
    for (const double d : durations) {
        mean += d / double(durations.size());
    }
    // With a mean of 10 s, 4 s into trial 2 of 5, the result is 6 + 3 * 10 = 36 s. A trial that
    // overruns the mean adds 0 for itself, not a negative rest.
    const double current = double(Clock.TickCount() - TrialStartedAt) / 1000;
    const int after = Plan.TrialCount() - CurrentTrial();
    return std::max(0.0, mean - current) + mean * after;
}

int TExperimentRunner::BestTrial() const {
    int best = -1;
    for (size_t i = 0; i < Trials.size(); ++i) {
        const TTrialResult& trial = Trials[i];
        // Completed is tested before Cost is read, and `best` only ever names a trial that passed
        // the same test, so both dereferences have a value.
        if (trial.Completed() && trial.ReadBack == "ok" && trial.Guard.empty() &&
            (best < 0 || *trial.Cost < *Trials[size_t(best)].Cost)) {
            best = int(i);
        }
    }
    return best;
}

// The common end once Previous is known, for a full run as for a cancel or a silent rover.
// Finished is not emitted here: it follows the answer to the upload below, through TransferDone
// and Done.
void TExperimentRunner::EndExperiment(TExperimentEnd end, std::string message) {
    Rover.SendMotors(false);
    Guard.Disarm();
    ReportTrial();
    Outcome.End = end;
    Outcome.Message = std::move(message);
    Outcome.Best = BestTrial();
    if (Outcome.Best >= 0) {
        const TTrialResult& best = Trials[size_t(Outcome.Best)];
        for (const int id : best.RunIds) {
            Runs.SetNote(id, std::string("best of the experiment by ") + CostName(Plan.Cost));
        }
    }
    // An experiment that was cancelled or broke off can still have a best trial, whose runs are
    // noted, but the previous set goes back.
    const bool keepBest =
        end == TExperimentEnd::Completed && Plan.Keep == TExperimentKeep::Best && Outcome.Best >= 0;
    Outcome.Message += Outcome.Message.empty() ? "" : "; ";
    Outcome.Message += keepBest ? "keeping the best set, trial " +
                                      std::to_string(Trials[size_t(Outcome.Best)].Trial)
                                : std::string("keeping the previous set");
    Phase = TPhase::Keeping;
    Transfer.Upload(keepBest ? Trials[size_t(Outcome.Best)].Set : *Previous);
}

void TExperimentRunner::Done() {
    // Idle before Finished goes out, so that a listener finds Running() false.
    Phase = TPhase::Idle;
    // Leaves Sampling empty, so that the next Start connects again.
    disconnect(std::exchange(Sampling, {}));
    Timer->stop();
    Guard.Disarm();
    if (StartedStream) {
        Acquisition.Stop();
    }
    emit Finished(Outcome);
}
