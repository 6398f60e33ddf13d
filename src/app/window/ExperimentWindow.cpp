/*
 * Shows the progress of an experiment and its trials as a ranked table in a window of its own. The
 * widgets are built once; Begin clears them for a new experiment, ShowProgress and ShowTrials
 * update them as it goes on, and ShowEnd closes it with a message. Each ShowTrials call fills the
 * table anew from the whole list, so no row carries over from the last. The window works out only
 * the order of the rows; which trial is best is told by the caller.
 */
#include "app/window/ExperimentWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// Columns stands last and so equals the number of columns; it sizes the headings and the cells of
// a row. A new column goes before it, with its heading at the same position in the list below.
enum TColumn { Trial, Label, Rise, Overshoot, Settling, Error, Itae, ReadBack, Guard, Columns };

const char* const Headings[Columns] = {"Trial",         "Label",         "Rise (ms)",
                                       "Overshoot (%)", "Settling (ms)", "Error",
                                       "ITAE",          "Read-back",     "Guard"};

// Gives the value with fixed decimals, so 12.34 with one decimal reads "12.3". A figure without a
// value gives the text for its gap, so the cell tells why it is missing.
QString Figure(const TStepFigure& figure, int decimals) {
    if (!figure.Value) {
        return QString::fromStdString(StepGapText(figure.Gap));
    }
    return QString::number(*figure.Value, 'f', decimals);
}
}  // namespace

// With the Window flag it is a separate top-level window, yet the parent still owns and deletes
// it.
TExperimentWindow::TExperimentWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ExperimentWindow"));
    setWindowTitle(QStringLiteral("Experiment"));
    auto* layout = new QVBoxLayout(this);
    ExperimentFileLabel = new QLabel(this);
    ExperimentFileLabel->setObjectName(QStringLiteral("ExperimentFileLabel"));
    ExperimentProgressBar = new QProgressBar(this);
    ExperimentProgressBar->setObjectName(QStringLiteral("ExperimentProgressBar"));
    // Qt puts the value for %v and the number of steps for %m: value 3 in the range 0 to 12 reads
    // "Trial 3 of 12".
    ExperimentProgressBar->setFormat(QStringLiteral("Trial %v of %m"));
    ExperimentProgressBar->setAccessibleName(QStringLiteral("Trial"));
    ExperimentTimeLabel = new QLabel(this);
    ExperimentTimeLabel->setObjectName(QStringLiteral("ExperimentTimeLabel"));
    ExperimentCancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    ExperimentCancelBtn->setObjectName(QStringLiteral("ExperimentCancelBtn"));
    ExperimentResultsTable = new QTableWidget(0, Columns, this);
    ExperimentResultsTable->setObjectName(QStringLiteral("ExperimentResultsTable"));
    ExperimentResultsTable->setAccessibleName(QStringLiteral("Trials"));
    ExperimentResultsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExperimentResultsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExperimentResultsTable->verticalHeader()->hide();
    ExperimentResultsTable->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < Columns; ++c) {
        ExperimentResultsTable->setHorizontalHeaderItem(
            c, new QTableWidgetItem(QString::fromLatin1(Headings[c])));
    }
    ExperimentEndLabel = new QLabel(this);
    ExperimentEndLabel->setObjectName(QStringLiteral("ExperimentEndLabel"));
    ExperimentEndLabel->setWordWrap(true);

    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(ExperimentProgressBar, 1);
    progressRow->addWidget(ExperimentTimeLabel);
    progressRow->addWidget(ExperimentCancelBtn);
    layout->addWidget(ExperimentFileLabel);
    layout->addLayout(progressRow);
    layout->addWidget(ExperimentResultsTable, 1);
    layout->addWidget(ExperimentEndLabel);
    resize(760, 360);
}

void TExperimentWindow::Begin(const QString& file, const TExperiment& experiment) {
    Plan = experiment;
    ExperimentFileLabel->setText(QStringLiteral("%1: %2 trials in %3 control, ranked by %4")
                                     .arg(file)
                                     .arg(experiment.TrialCount())
                                     .arg(QLatin1String(ModeName(experiment.Mode)),
                                          QLatin1String(CostName(experiment.Cost))));
    // With no trials the range is 0 to 0, which Qt draws as a busy bar.
    ExperimentProgressBar->setRange(0, experiment.TrialCount());
    ExperimentProgressBar->setValue(0);
    ExperimentTimeLabel->clear();
    ExperimentEndLabel->clear();
    // Dropping the rows deletes their items, while the headings stay.
    ExperimentResultsTable->setRowCount(0);
    // Undoes the disabling by ShowEnd, so that the window can serve several experiments.
    ExperimentCancelBtn->setEnabled(true);
}

void TExperimentWindow::ShowProgress(int trial, int count, std::optional<double> secondsLeft) {
    ExperimentProgressBar->setRange(0, count);
    ExperimentProgressBar->setValue(trial);
    ExperimentTimeLabel->setText(
        secondsLeft ? QStringLiteral("%1 s left").arg(std::lround(*secondsLeft)) : QString());
}

// `best` is an index into `trials`, not a trial's number; a value outside the list, such as -1,
// marks no row.
void TExperimentWindow::ShowTrials(const std::vector<TTrialResult>& trials, int best) {
    // Indexes are sorted instead of the trials, so `best` can still be compared after sorting.
    // Costs of 5, none and 3 give the order 2, 0, 1.
    std::vector<int> order(trials.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = int(i);
    }
    // Least cost first; trials without figures keep their order after the others.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const TTrialResult& x = trials[size_t(a)];
        const TTrialResult& y = trials[size_t(b)];
        // A trial is ranked only if it completed and no guard text is set; one with a guard goes
        // to the end even if it has a cost.
        const bool xRanked = x.Completed() && x.Guard.empty();
        const bool yRanked = y.Completed() && y.Guard.empty();
        if (xRanked != yRanked) {
            return xRanked;
        }
        // The test comes first so that Cost is read only for ranked trials, which must have one.
        // Two unranked trials compare as equal, and the stable sort then keeps their order.
        return xRanked && *x.Cost < *y.Cost;
    });
    ExperimentResultsTable->setRowCount(int(trials.size()));
    for (int row = 0; row < int(order.size()); ++row) {
        const TTrialResult& trial = trials[size_t(order[size_t(row)])];
        QString cells[Columns];
        cells[Trial] = QString::number(trial.Trial) +
                       (order[size_t(row)] == best ? QStringLiteral(" (best)") : QString());
        cells[Label] = QString::fromStdString(trial.Label);
        // The figures are those of a single step, the one Worst points to, and not averages. With
        // a negative Worst these cells stay empty.
        if (trial.Worst >= 0) {
            const TCapturedStep& step = trial.Steps[size_t(trial.Worst)];
            cells[Rise] = Figure(step.Figures.RiseMs, 0);
            cells[Overshoot] = Figure(step.Figures.OvershootPercent, 1);
            cells[Settling] = Figure(step.Figures.SettlingMs, 0);
            cells[Error] = Figure(step.Figures.Error, 0);
            cells[Itae] = step.Itae ? QString::number(*step.Itae, 'f', 2) : QString();
        }
        cells[ReadBack] = QString::fromStdString(trial.ReadBack);
        // The guard text goes first; without one the column shows the trial's note, so text here
        // does not always mean a guard.
        cells[Guard] = QString::fromStdString(!trial.Guard.empty() ? trial.Guard : trial.Note);
        for (int c = 0; c < Columns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The tooltip repeats the whole text for a cell too narrow to show it.
            item->setToolTip(cells[c]);
            // font() returns a copy, so the change takes effect only through setFont.
            QFont font = item->font();
            font.setBold(order[size_t(row)] == best);
            item->setFont(font);
            // The table takes ownership of the item and deletes the one it replaces.
            ExperimentResultsTable->setItem(row, c, item);
        }
    }
    ExperimentResultsTable->resizeColumnsToContents();
}

// The table and the bar keep their last state, so the results can still be read until the next
// Begin.
void TExperimentWindow::ShowEnd(const QString& message) {
    ExperimentEndLabel->setText(message);
    ExperimentCancelBtn->setEnabled(false);
    ExperimentTimeLabel->clear();
}
