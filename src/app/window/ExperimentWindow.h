#pragma once

// The window of a step experiment (Tuning > Run Experiment...), beside the main window: the
// trial under way and the time left, Cancel, and the trials so far ranked by the experiment's
// cost, the best marked. It shows what it is given; ExperimentHandlers feeds it.

#include <QWidget>
#include <optional>
#include <vector>

#include "tuning/ExperimentFile.h"
#include "tuning/ExperimentRunner.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TExperimentWindow : public QWidget {
    Q_OBJECT
public:
    explicit TExperimentWindow(QWidget* parent);

    // A new experiment from `file`: no trials yet, Cancel enabled.
    void Begin(const QString& file, const TExperiment& experiment);
    void ShowProgress(int trial, int count, std::optional<double> secondsLeft);
    // The trials so far, ranked by `cost`: those of least cost first, those without figures
    // last; `best` (an index into `trials`, -1 for none) is marked.
    void ShowTrials(const std::vector<TTrialResult>& trials, int best);
    // The experiment is over: what happened, Cancel disabled.
    void ShowEnd(const QString& message);

    QLabel* ExperimentFileLabel;
    QProgressBar* ExperimentProgressBar;  // "Trial 3 of 20"
    QLabel* ExperimentTimeLabel;          // "31 s left"
    QPushButton* ExperimentCancelBtn;
    QTableWidget* ExperimentResultsTable;
    QLabel* ExperimentEndLabel;

private:
    TExperiment Plan;
};
