#pragma once

// Tuning > Runs...: opens the Runs window, made the first time, over the station's runs.

#include <QObject>

class QAction;
class QWidget;
class TDialogs;
class TRunList;
class TRunsWindow;
class TStepPredictor;

class TRunsHandlers : public QObject {
    Q_OBJECT
public:
    TRunsHandlers(QAction* runsAction, TRunList& runs, const TStepPredictor& predictor,
                  TDialogs& dialogs, QWidget* window);
    // The Runs window goes first: it shows the station's runs.
    ~TRunsHandlers() override;

    void TuningRunsClick();

private:
    TRunList& Runs;
    const TStepPredictor& Predictor;
    TDialogs& Dialogs;
    QWidget* Window;
    TRunsWindow* RunsWindow = nullptr;  // a child of the main window
};
