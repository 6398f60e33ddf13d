/*
 * Takes a step experiment from its file to its results on the event loop. The options, the
 * experiment file and the results file are checked before the port opens. Then the rover is
 * greeted and a TExperimentRunner works through the trials, reporting by signals until Finished
 * quits the loop. Afterwards the link is released, the files are written from what the runner and
 * the station's run list hold, and the outcome becomes the exit code. A stop signal only asks the
 * runner to cancel, so a cancelled experiment ends by the same path.
 */
#include "station/HeadlessExperiment.h"

#include <cmath>

#include "files/QuotedText.h"
#include "files/WholeFile.h"
#include "link/LinkClock.h"
#include "station/GroundStation.h"
#include "station/Headless.h"
#include "station/HeadlessParts.h"
#include "station/StopSignals.h"
#include "tuning/ExperimentResults.h"
#include "tuning/ExperimentRunner.h"
#include "tuning/Guard.h"
#include "tuning/RunsFile.h"

namespace {
constexpr int GreetingSeconds = 10;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

bool WriteResults(const QString& path, const TExperiment& experiment,
                  const std::vector<TTrialResult>& trials) {
    QString reason;
    if (!WriteWholeFile(path, QByteArray::fromStdString(ExperimentResultsCsv(experiment, trials)),
                        reason)) {
        Say(QStringLiteral("cannot write %1: %2").arg(QuotedText(path), reason));
        return false;
    }
    return true;
}

// Every trial's runs, in trial order, as a runs file; nothing to do without a file.
bool SaveRuns(const QString& path, const TRunList& runs, const std::vector<TTrialResult>& trials) {
    if (path.isEmpty()) {
        return true;
    }
    std::vector<const TRun*> saved;
    for (const TTrialResult& trial : trials) {
        for (const int id : trial.RunIds) {
            // An id the list does not hold is skipped, so the number told below counts the runs
            // written, not the ids. The pointers lead into the list, which must not change until
            // the text is built.
            if (const TRun* run = runs.Find(id)) {
                saved.push_back(run);
            }
        }
    }
    QString reason;
    if (!WriteWholeFile(path, QByteArray::fromStdString(RunsFileText(saved)), reason)) {
        Say(QStringLiteral("cannot write %1: %2").arg(QuotedText(path), reason));
        return false;
    }
    Say(QStringLiteral("%1 runs saved in %2").arg(saved.size()).arg(QuotedText(path)));
    return true;
}

QString TimeLeft(std::optional<double> seconds) {
    // 12.6 gives ", 13 s left"; without an estimate the text is empty and the progress line ends
    // after the label.
    return seconds ? QStringLiteral(", %1 s left").arg(std::lround(*seconds)) : QString();
}

int ExitCode(const TExperimentOutcome& outcome) {
    // These tests outrank the guard: a cancelled experiment whose guard tripped gives 1, not 3,
    // and so does a completed one whose KeptConfirmed is false.
    if (outcome.End != TExperimentEnd::Completed || !outcome.KeptConfirmed) {
        return ExperimentFailed;
    }
    return outcome.GuardTripped ? ExperimentGuardTripped : ExperimentRan;
}
}  // namespace

int RunExperiment(const TRunOptions& options) {
    if (options.ResultsFile.isEmpty()) {
        Say(QStringLiteral("--experiment needs --results FILE"));
        return ExperimentFailed;
    }
    if (!options.RunsFile.isEmpty()) {
        // Trials are kept as runs once the runs file exists; until then nothing is written.
        Say(QStringLiteral("--save-runs is not available in this build"));
        return ExperimentFailed;
    }
    const TExperimentRead read = ReadExperimentFile(options.ExperimentFile);
    if (!read.Experiment) {
        Say(QStringLiteral("%1: %2").arg(QuotedText(options.ExperimentFile), Text(read.Error)));
        return ExperimentFailed;
    }
    const TExperiment& experiment = *read.Experiment;
    // The results file is written empty first, so that one that cannot be written is found
    // before anything is sent.
    if (!WriteResults(options.ResultsFile, experiment, {})) {
        return ExperimentFailed;
    }

    TUnseenCharts charts;
    TGroundStation station(charts.StationOn(options.Ports));
    station.Supervisor.SetActivePage(TStationPage::NoWindow);
    if (!OpenPort(station, options)) {
        return ExperimentFailed;
    }
    if (!RunUntil([&] { return station.Supervisor.RoverDetected(); }, GreetingSeconds)) {
        Say(QStringLiteral("the rover did not answer on %1")
                .arg(station.Supervisor.CurrentPortName()));
        return ExperimentFailed;
    }

    TGuard guard(station.Rover, SystemLinkClock());
    TExperimentRunner runner(station.Rover, station.Acquisition, guard, station.Runs,
                             SystemLinkClock());
    QObject::connect(
        &runner, &TExperimentRunner::Progress,
        [&](int trial, int count, std::optional<double> secondsLeft) {
            // The trial number counts from 1 and TrialLabel from 0, so trial 1 asks for label 0.
            Say(QStringLiteral("trial %1 of %2 (%3)%4")
                    .arg(trial)
                    .arg(count)
                    .arg(Text(experiment.TrialLabel(trial - 1)), TimeLeft(secondsLeft)));
        });
    QObject::connect(&runner, &TExperimentRunner::TrialFinished,
                     [](const TTrialResult& trial) { Say(Text(TrialSummary(trial))); });
    std::optional<TExperimentOutcome> outcome;
    QObject::connect(&runner, &TExperimentRunner::Finished,
                     [&outcome](const TExperimentOutcome& end) {
                         outcome = end;
                         QCoreApplication::quit();
                     });
    const TStopSignals stopSignals([&runner] {
        Say(QStringLiteral("stopping: motors off, restoring the previous set"));
        // Cancel is not followed by a quit: the runner still needs the loop to restore the
        // previous set, and the loop ends when Finished comes.
        runner.Cancel();
    });
    Say(QStringLiteral("%1 trials in %2 control, cost %3")
            .arg(experiment.TrialCount())
            .arg(QLatin1String(ModeName(experiment.Mode)),
                 QLatin1String(CostName(experiment.Cost))));
    runner.Start(experiment);
    QCoreApplication::exec();
    station.Release();

    // The results come first; if they cannot be written, the short circuit leaves the runs file
    // unattempted.
    bool written = WriteResults(options.ResultsFile, experiment, runner.Results()) &&
                   SaveRuns(options.SavedRunsFile, station.Runs, runner.Results());
    int ran = 0;
    int tripped = 0;
    for (const TTrialResult& trial : runner.Results()) {
        // Each flag adds 0 or 1: three results, the last cut short and one with a guard text, give
        // 2 ran and 1 tripped. A trial cut short can still count as tripped.
        ran += !trial.CutShort;
        tripped += !trial.Guard.empty();
    }
    Say(QStringLiteral("%1 of %2 trials ran, the guard tripped in %3; %4")
            .arg(ran)
            .arg(experiment.TrialCount())
            .arg(tripped)
            .arg(Text(outcome->Message)));
    // A file that could not be written gives 1 even when every trial ran.
    return written ? ExitCode(*outcome) : ExperimentFailed;
}
