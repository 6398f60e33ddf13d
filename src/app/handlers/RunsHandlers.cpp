/*
 * Makes the Runs window on the first click of the action and brings that same window back on later
 * clicks.
 */
#include "app/handlers/RunsHandlers.h"

#include <QAction>

#include "app/window/RunsWindow.h"

TRunsHandlers::TRunsHandlers(QAction* runsAction, TRunList& runs, const TStepPredictor& predictor,
                             TDialogs& dialogs, QWidget* window)
    : Runs(runs), Predictor(predictor), Dialogs(dialogs), Window(window) {
    connect(runsAction, &QAction::triggered, this, &TRunsHandlers::TuningRunsClick);
}

TRunsHandlers::~TRunsHandlers() {
    // Deleting a child also takes it off its parent's list, so Qt does not delete it again.
    delete RunsWindow;
}

void TRunsHandlers::TuningRunsClick() {
    if (RunsWindow == nullptr) {
        RunsWindow = new TRunsWindow(Runs, Predictor, Dialogs, Window);
    }
    RunsWindow->show();
    RunsWindow->raise();
    RunsWindow->activateWindow();
}
