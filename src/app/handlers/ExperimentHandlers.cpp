/*
 * Runs tuning experiments read from a file and keeps the upload guard supplied with a set to fall
 * back on. The runner works through the trials and reports by signals, which these handlers turn
 * into the experiment window's contents and the status panel's text. The guard is shared between
 * the runner and manual tuning. Its fallback comes first from a full read when watching is
 * switched on, and later from captures that settle outside an experiment.
 */
#include "app/handlers/ExperimentHandlers.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "app/dialogs/Dialogs.h"
#include "app/window/ExperimentWindow.h"
#include "app/window/FrameWidgets.h"
#include "link/LinkClock.h"
#include "station/GroundStation.h"
#include "tuning/ExperimentResults.h"

// The runner is given this object's Guard rather than one of its own, so a trip or restore during
// an experiment reaches the same panel messages as one during manual tuning.
TExperimentHandlers::TExperimentHandlers(const TFormContext& context, const TFrameWidgets& frame)
    : C(context),
      Frame(frame),
      Guard(context.Station.Rover, SystemLinkClock()),
      Runner(context.Station.Rover, context.Station.Acquisition, Guard, context.Station.Runs,
             SystemLinkClock()),
      FallbackReader(context.Station.Rover, SystemLinkClock()),
      Window(new TExperimentWindow(context.Window)) {
    ExperimentDialog.Title = QStringLiteral("Run Experiment");
    ExperimentDialog.DefaultExt = QStringLiteral("txt");
    ExperimentDialog.Filter = QStringLiteral("Experiments (*.txt)");
    using H = TExperimentHandlers;
    const TFrameWidgets& w = Frame;
    connect(w.TuningRunExperiment, &QAction::triggered, this, &H::TuningRunExperimentClick);
    connect(w.TuningGuardUploads, &QAction::toggled, this, &H::TuningGuardUploadsToggled);
    connect(Window->ExperimentCancelBtn, &QPushButton::clicked, this, &H::ExperimentCancelBtnClick);

    connect(&Runner, &TExperimentRunner::Progress, this,
            [this](int trial, int count, std::optional<double> secondsLeft) {
                Window->ShowProgress(trial, count, secondsLeft);
                Frame.TuningPanel->setText(
                    QStringLiteral("Experiment: trial %1 of %2").arg(trial).arg(count));
            });
    connect(&Runner, &TExperimentRunner::TrialFinished, this, &H::ShowTrial);
    connect(&Runner, &TExperimentRunner::Finished, this, &H::Finish);
    connect(&Guard, &TGuard::Tripped, this, [this](const QString& what) {
        Frame.TuningPanel->setText(QStringLiteral("Guard: %1; motors off").arg(what));
    });
    // The message is repeated as the tooltip so that it can be read in full where the panel is too
    // narrow for it.
    connect(&Guard, &TGuard::Restored, this, [this](const QString& message) {
        QLabel* panel = Frame.TuningPanel;
        panel->setText(message);
        panel->setToolTip(message);
    });
    connect(&FallbackReader, &TCoefficientTransfer::Finished, this,
            [this](const TTransferResult& result) {
                // A transfer that ends without a read-back leaves the guard's fallback as it was.
                if (result.ReadBack) {
                    Guard.SetFallback(
                        *result.ReadBack,
                        QStringLiteral("the set read when the guard was switched on"));
                }
            });
    connect(&C.Station.Acquisition, &TAcquisition::CaptureCompleted, this, &H::NoteCapture);
}

TExperimentHandlers::~TExperimentHandlers() = default;

TCoefficientValues TExperimentHandlers::Mirrors() const {
    // These are the values the station holds now; nothing is requested from the rover.
    TCoefficientValues values;
    for (int i = 0; i < CoefficientCount; ++i) {
        values[size_t(i)] = C.Station.Rover.Coefficient(i);
    }
    return values;
}

void TExperimentHandlers::TuningRunExperimentClick() {
    // While an experiment runs, the menu item only brings its window back, so a second one cannot
    // be started over it.
    if (Runner.Running()) {
        Window->show();
        Window->raise();
        return;
    }
    ExperimentDialog.FileName.clear();
    if (!C.Dialogs.ExecuteOpen(C.Window, ExperimentDialog)) {
        return;
    }
    const TExperimentRead read = ReadExperimentFile(ExperimentDialog.FileName);
    // A file that cannot be used is reported before the window or the runner is touched, so the
    // results of an earlier experiment stay on view.
    if (!read.Experiment) {
        C.Dialogs.ShowMessage(
            C.Window, QStringLiteral("Error"),
            QStringLiteral("%1: %2").arg(QFileInfo(ExperimentDialog.FileName).fileName(),
                                         QString::fromStdString(read.Error)));
        return;
    }
    // The window and panel are prepared before Start, so progress signalled from within Start
    // finds the new experiment in place and is not overwritten by the "starting" text.
    Window->Begin(QFileInfo(ExperimentDialog.FileName).fileName(), *read.Experiment);
    Window->ExperimentFileLabel->setToolTip(QDir::toNativeSeparators(ExperimentDialog.FileName));
    Window->show();
    Window->raise();
    Frame.TuningPanel->setText(QStringLiteral("Experiment: starting"));
    Runner.Start(*read.Experiment);
}

void TExperimentHandlers::ExperimentCancelBtnClick() {
    // Set before Cancel, so that if the runner finishes within that call, the final message from
    // Finish is the one left showing.
    Frame.TuningPanel->setText(
        QStringLiteral("Experiment: cancelling, motors off, restoring the previous set"));
    Runner.Cancel();
}

// The fallback, until a capture settles, is the set the rover reads back now.
void TExperimentHandlers::TuningGuardUploadsToggled(bool on) {
    Guard.SetWatchUploads(on);
    // A read already under way is left to finish, and its result still sets the fallback.
    // Switching the guard off does not stop that read.
    if (on && !FallbackReader.Busy()) {
        FallbackReader.ReadAll();
    }
    Frame.TuningPanel->setText(on ? QStringLiteral("Guard: watching every upload (it sees the "
                                                   "motion while an acquisition runs)")
                                  : QStringLiteral("Guard: off for manual tuning"));
}

void TExperimentHandlers::ShowTrial() {
    // The whole list is passed each time, not just the new trial, because the best trial may have
    // changed.
    Window->ShowTrials(Runner.Results(), Runner.BestTrial());
}

void TExperimentHandlers::Finish(const TExperimentOutcome& outcome) {
    // The table is drawn once more because the outcome names the final best trial, which need not
    // be the one shown after the last trial.
    Window->ShowTrials(Runner.Results(), outcome.Best);
    const QString message = QString::fromStdString(outcome.Message);
    Window->ShowEnd(message);
    Frame.TuningPanel->setText(QStringLiteral("Experiment: ") + message);
    Frame.TuningPanel->setToolTip(QStringLiteral("Experiment: ") + message);
}

// A triggered capture of the stepped graph that settled, with the guard watching uploads:
// the set in effect becomes its fallback.
void TExperimentHandlers::NoteCapture(const TCapture& capture) {
    const TStepResponse& figures = capture.Figures;
    // Any graph other than Velocity counts as position here.
    const auto quantity = capture.Graph == TMotionGraph::Velocity ? TGuardedQuantity::Velocity
                                                                  : TGuardedQuantity::Position;
    // The capture is ignored when uploads are not watched, when an experiment is running, when the
    // current mode controls the other quantity, or when no settling time was found. A velocity
    // capture seen in position mode therefore changes nothing.
    if (!Guard.WatchesUploads() || Runner.Running() || Guard.ModeQuantity() != quantity ||
        !figures.SettlingMs.Value) {
        return;
    }
    // The settling time is divided by 1000 to go from milliseconds to seconds, so 2000 is passed
    // as 2. The set is copied from the station's values at this moment, so it includes uploads
    // made since the step was captured.
    Guard.NoteSettled(quantity, *figures.SettlingMs.Value / 1000, Mirrors(),
                      QStringLiteral("the last set that settled"));
}
