#include "app/handlers/RunsHandlers.h"

#include <QAction>

#include "app/window/RunsWindow.h"

TRunsHandlers::TRunsHandlers(QAction* runsAction, TRunList& runs, TDialogs& dialogs,
                             QWidget* window)
    : Runs(runs), Dialogs(dialogs), Window(window) {
    connect(runsAction, &QAction::triggered, this, &TRunsHandlers::TuningRunsClick);
}

TRunsHandlers::~TRunsHandlers() {
    delete RunsWindow;
}

void TRunsHandlers::TuningRunsClick() {
    if (RunsWindow == nullptr) {
        RunsWindow = new TRunsWindow(Runs, Dialogs, Window);
    }
    RunsWindow->show();
    RunsWindow->raise();
    RunsWindow->activateWindow();
}
