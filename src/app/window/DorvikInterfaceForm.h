#pragma once

// The main window: the composition root of the ground station's window. It builds the
// controls, owns the station (the widget-free core) and the handlers that join the two: each
// handler reads its control and calls the core, and the core's signals set the controls.

#include <QMainWindow>
#include <memory>

#include "app/window/FormWidgets.h"
#include "recording/MonotonicClock.h"
#include "station/RunOptions.h"

class QDialog;
class TAcquisitionHandlers;
class TCoefficientHandlers;
class TCoefficientSetHandlers;
class TComposerHandlers;
class TDialogs;
class TExperimentHandlers;
class TGraphScaleHandlers;
class TGroundStation;
class TLinkLook;
class TMotionHandlers;
class TPacketBoxes;
class TPacketLogView;
class TPortMenu;
class TPredictionHandlers;
class TReceiverHandlers;
class TPublishingHandlers;
class TRecordingHandlers;
class TReplayBar;
class TReplayPort;
class TRoverSetupHandlers;
class TStepFiguresView;
class TRunsHandlers;
class TStepPredictor;
struct TFormProbe;

// Start-up choices from the command line (none of them is persisted): the run's, recorded
// from the start, and the window's own.
struct TFormOptions : TRunOptions {
    bool ShowPacketsTab = false;       // --packets: the engineering page gets its tab
    TDialogs* Dialogs = nullptr;       // modal boxes and the save dialog; null: the real ones
    TMonotonicClock ReplayClock = {};  // paces the replay; empty: the system's
};

class TDorvikInterfaceForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TDorvikInterfaceForm(const TFormOptions& options = {}, QWidget* parent = nullptr);
    ~TDorvikInterfaceForm() override;

    void FileExitClick();
    void HelpAboutClick();
    // Frees the serial device; a tick in progress ends without touching it.
    void FormClose();
    bool IsClosing() const;
    // Why the session given to replay cannot be played ("<file>: ..."); empty when it can.
    const QString& ReplayError() const { return ReplayLoadError; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend struct TFormProbe;

    TFormOptions Options;
    QString ReplayLoadError;
    TFormWidgets Widgets;
    std::unique_ptr<TDialogs> OwnDialogs;
    TDialogs* DialogSeam = nullptr;
    QDialog* AboutBox = nullptr;
    // Declared before the handlers, so that they go first and the station outlives them.
    std::unique_ptr<TGroundStation> Station;
    // What the coefficient dialogs and the Runs window predict with.
    std::unique_ptr<TStepPredictor> Predictor;
    std::unique_ptr<TPacketBoxes> PacketBoxes;
    std::unique_ptr<TLinkLook> LinkLook;
    std::unique_ptr<TRoverSetupHandlers> RoverSetup;
    std::unique_ptr<TMotionHandlers> Motion;
    std::unique_ptr<TCoefficientHandlers> Coefficients;
    std::unique_ptr<TReceiverHandlers> Receiver;
    std::unique_ptr<TGraphScaleHandlers> GraphScales;
    std::unique_ptr<TAcquisitionHandlers> Acquisition;
    std::unique_ptr<TComposerHandlers> Composer;
    std::unique_ptr<TPacketLogView> PacketLog;
    std::unique_ptr<TRecordingHandlers> Recording;
    std::unique_ptr<TPublishingHandlers> Publishing;
    std::unique_ptr<TCoefficientSetHandlers> CoefficientSets;
    std::unique_ptr<TStepFiguresView> StepFigures;
    std::unique_ptr<TRunsHandlers> Runs;
    std::unique_ptr<TPortMenu> PortMenu;
    std::unique_ptr<TExperimentHandlers> Experiments;
    std::unique_ptr<TPredictionHandlers> Predictions;
    TReplayPort* ReplayDevice = nullptr;    // the station's port while a session replays
    std::unique_ptr<TReplayBar> ReplayBar;  // only while a session replays
};
