#pragma once

// Predictions in the window: beside the G and H dialogs, the step figures their typed values
// are predicted to give, updated as the operator types; the Tuning menu's profile, model and
// fit, and the Model view.

#include <QObject>
#include <QString>
#include <array>

#include "app/dialogs/SaveDialog.h"
#include "app/handlers/FormContext.h"
#include "rover/CoefficientTable.h"
#include "tuning/StepPredictor.h"

class QAction;
class QFrame;
class QLabel;
class TModelWindow;
struct TCoefficientPanelWidgets;
struct TFrameWidgets;

class TPredictionHandlers : public QObject {
    Q_OBJECT
public:
    // `profileFile`, `modelFile`: the profile and model to start with (--profile, --model);
    // empty: none until one is opened.
    TPredictionHandlers(const TFormContext& context, const TFrameWidgets& frame,
                        const TCoefficientPanelWidgets& panels, TStepPredictor& predictor,
                        const QString& profileFile, const QString& modelFile);

    // Fits the model to the runs of the Runs window, those of this session and those opened.
    void TuningFitRunsClick();
    void TuningOpenProfileClick();
    void TuningOpenModelClick();
    void TuningFitSessionClick();
    void TuningModelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the prediction of `dialog` (G or H): its edits as typed, the other's coefficients
    // as the rover read them back (nothing is predicted until it has).
    void ShowPrediction(TCoefficientDialog dialog);
    void ShowPredictions();
    void UseFit(const TMotorFit& fit);
    // Whether a profile is open; says so when not.
    bool HasProfile();
    bool LoadProfile(const QString& path, QString& error);
    bool LoadModel(const QString& path, QString& error);
    QAction* AddAction(const QString& text, const QString& name,
                       void (TPredictionHandlers::*click)());

    TFormContext C;
    const TFrameWidgets& Frame;
    const TCoefficientPanelWidgets& Panels;
    TStepPredictor& Predictor;  // the window's, shared with the Runs window
    QString ProfileName;
    QLabel* GPredictionLabel;
    QLabel* HPredictionLabel;
    TModelWindow* ModelWindow = nullptr;
    // Which of b0 ... c1 the rover has read back: a set with one it has not is not known.
    std::array<bool, 6> ReadBack{};
    TSaveDialog FileDialog;
};
