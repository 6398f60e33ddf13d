#pragma once

// Experiments and the guard in the window: Tuning > Run Experiment... (a file, then its own
// window with the progress, Cancel and the ranked trials), Tuning > Guard Uploads (the guard
// watching every manual upload), and the guard's news in the status bar's tuning panel.

#include <QObject>
#include <memory>

#include "acquisition/Capture.h"
#include "app/dialogs/SaveDialog.h"
#include "app/handlers/FormContext.h"
#include "tuning/CoefficientTransfer.h"
#include "tuning/ExperimentRunner.h"
#include "tuning/Guard.h"

class TExperimentWindow;
struct TFrameWidgets;

class TExperimentHandlers : public QObject {
    Q_OBJECT
public:
    TExperimentHandlers(const TFormContext& context, const TFrameWidgets& frame);
    ~TExperimentHandlers() override;

    void TuningRunExperimentClick();
    void TuningGuardUploadsToggled(bool on);
    void ExperimentCancelBtnClick();

private:
    void ShowTrial();
    void Finish(const TExperimentOutcome& outcome);
    void NoteCapture(const TCapture& capture);
    TCoefficientValues Mirrors() const;

    TFormContext C;
    const TFrameWidgets& Frame;
    TSaveDialog ExperimentDialog;
    TGuard Guard;
    TExperimentRunner Runner;
    TCoefficientTransfer FallbackReader;  // the set the manual guard falls back to at first
    TExperimentWindow* Window;            // owned by the main window
};
