/*
 * Puts the main window together in its constructor and releases the station when the window
 * closes. The widgets come first, then the station, which draws on the charts just built, then the
 * handlers, which are given both. Start values are set once the handlers exist, and the supervisor
 * starts last, when everything it may reach is in place. File Exit and the window's own close
 * button both end in closeEvent, so the station is released the same way for either.
 */
#include "app/window/DorvikInterfaceForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QTabWidget>

#include "app/dialogs/AboutBox.h"
#include "app/dialogs/QtDialogs.h"
#include "app/handlers/AcquisitionHandlers.h"
#include "app/handlers/CoefficientHandlers.h"
#include "app/handlers/CoefficientSetHandlers.h"
#include "app/handlers/ComposerHandlers.h"
#include "app/handlers/ExperimentHandlers.h"
#include "app/handlers/GraphScaleHandlers.h"
#include "app/handlers/LinkLook.h"
#include "app/handlers/MotionHandlers.h"
#include "app/handlers/PacketBoxes.h"
#include "app/handlers/PacketLogView.h"
#include "app/handlers/PortMenu.h"
#include "app/handlers/PredictionHandlers.h"
#include "app/handlers/PublishingHandlers.h"
#include "app/handlers/ReceiverHandlers.h"
#include "app/handlers/RecordingHandlers.h"
#include "app/handlers/ReplayBar.h"
#include "app/handlers/RoverSetupHandlers.h"
#include "app/handlers/RunsHandlers.h"
#include "app/handlers/StepFiguresView.h"
#include "app/widgets/FramePacer.h"
#include "app/widgets/GraphView.h"
#include "app/window/DialogKeys.h"
#include "recording/ReplayPort.h"
#include "station/GroundStation.h"
#include "tuning/StepPredictor.h"

namespace {

// Enter presses a default button (the OK kinds, and the Packets page's Send and Clear
// buttons); Esc a cancel button (the Cancel kinds and the three Stop buttons).
void BindDialogKeys(QWidget* window, const TFormWidgets& w) {
    const TCoefficientPanelWidgets& p = w.Panels;
    // The pointers are copied into the lists here, so the widgets must have been built before. The
    // new object is not kept, because the window owns it. The order within a list breaks ties
    // between buttons, so the panels' OK buttons come before those of the Packets page.
    new TDialogKeys(window,
                    {p.GOkBtn, p.HOkBtn, p.POkBtn, p.LOkBtn, p.R1OkBtn, p.R2OkBtn, p.PhiOkBtn,
                     w.Packets.AutoSendBtn, w.Packets.ManSendBtn, w.Packets.ClearCommsBtn},
                    {p.GCancelBtn, p.HCancelBtn, p.PCancelBtn, p.LCancelBtn, p.R1CancelBtn,
                     p.R2CancelBtn, p.PhiCancelBtn, w.Control.VelocityStopBtn,
                     w.Control.PositionStopBtn, w.Left.AcquisitionStopBtn});
}

}  // namespace

TDorvikInterfaceForm::TDorvikInterfaceForm(const TFormOptions& options, QWidget* parent)
    : QMainWindow(parent), Options(options) {
    // DialogSeam is set in either case, and the rest of the form uses only that. OwnDialogs stays
    // null when the caller passes its own dialogs, which the caller keeps and which must outlive
    // the form.
    if (Options.Dialogs == nullptr) {
        OwnDialogs = std::make_unique<TQtDialogs>();
        DialogSeam = OwnDialogs.get();
    } else {
        DialogSeam = Options.Dialogs;
    }

    // The frame comes first because it makes the panel and the tabs that the next four calls take
    // as parents. The coefficient panels come last, since they are laid over widgets of the
    // Control and Comms pages.
    Widgets.Frame.Build(this);
    Widgets.Left.Build(Widgets.Frame.InfoPanel);
    Widgets.Control.Build(Widgets.Frame.ControlTab);
    Widgets.Comms.Build(Widgets.Frame.CommsTab);
    Widgets.Packets.Build(Widgets.Frame.PacketsTab);
    Widgets.Panels.Build(Widgets.Control, Widgets.Comms);
    BindDialogKeys(this, Widgets);
    Widgets.Frame.FitWindow(this);
    TFramePacer::Of(this);
    if (!Options.ShowPacketsTab) {
        // A hidden tab is still reached by Ctrl+Tab and listed to accessibility tools; without
        // a tab at all the page is truly out of reach. Its controls go on working unseen.
        QTabWidget* pages = Widgets.Frame.PageControl;
        pages->removeTab(pages->indexOf(Widgets.Frame.PacketsTab));
        // removeTab does not delete the page. As a child of the form it lives as long as the
        // handlers that use its controls, and the explicit hide keeps it from appearing when the
        // form shows its children.
        Widgets.Frame.PacketsTab->setParent(this);
        Widgets.Frame.PacketsTab->hide();
    }
    AboutBox = new TAboutBox(this);
    QApplication::setApplicationName(windowTitle());

    TStationOptions stationOptions;
    stationOptions.Ports = Options.Ports;
    if (!Options.ReplayFile.isEmpty()) {
        // The station's options take over the device, and ReplayDevice only points to it. Moving
        // the options into the station below leaves the device at the same address, so the pointer
        // stays good while the station lives.
        ReplayDevice = &stationOptions.Replay(std::make_unique<TReplayPort>(
            Options.ReplayFile, Options.Speed,
            Options.ReplayClock ? Options.ReplayClock : SteadyClock()));
        ReplayDevice->Load(ReplayLoadError);  // a session that cannot be read plays nothing
    }
    stationOptions.Surfaces = {Widgets.Control.VelocityImage, Widgets.Control.PositionImage,
                               Widgets.Comms.CommsImage};
    // stationOptions is moved from here and must not be read afterwards; later steps read the
    // form's own Options.
    Station = std::make_unique<TGroundStation>(std::move(stationOptions));
    Predictor = std::make_unique<TStepPredictor>();

    const TFormContext context{*Station, *DialogSeam, this};
    // Has to exist before the composer, which takes a reference to it. It is also declared earlier
    // in the class, so it is destroyed later.
    PacketBoxes = std::make_unique<TPacketBoxes>(context, Widgets.Packets);
    LinkLook = std::make_unique<TLinkLook>(context, Widgets.Frame, Widgets.Left, Widgets.Packets);
    RoverSetup = std::make_unique<TRoverSetupHandlers>(context, Widgets.Frame, Widgets.Left,
                                                       Widgets.Control, Widgets.Packets);
    Motion = std::make_unique<TMotionHandlers>(context, Widgets.Control);
    Coefficients = std::make_unique<TCoefficientHandlers>(context, Widgets.Control, Widgets.Comms,
                                                          Widgets.Panels);
    Receiver = std::make_unique<TReceiverHandlers>(context, Widgets.Left, Widgets.Comms);
    GraphScales = std::make_unique<TGraphScaleHandlers>(context, Widgets.Control, Widgets.Comms);
    Acquisition = std::make_unique<TAcquisitionHandlers>(context, Widgets.Frame, Widgets.Left);
    Composer = std::make_unique<TComposerHandlers>(context, Widgets.Packets, *PacketBoxes);
    PacketLog = std::make_unique<TPacketLogView>(context, Widgets.Frame, Widgets.Packets);
    Recording = std::make_unique<TRecordingHandlers>(context, Widgets.Frame, Options.ReplayFile);
    Publishing = std::make_unique<TPublishingHandlers>(context, Widgets.Frame);
    CoefficientSets =
        std::make_unique<TCoefficientSetHandlers>(context, Widgets.Frame, Widgets.Panels);
    StepFigures = std::make_unique<TStepFiguresView>(context, Widgets.Control);
    // Gets the run list and the predictor instead of the whole context. The same predictor goes to
    // Predictions below, so both work from one model.
    Runs = std::make_unique<TRunsHandlers>(Widgets.Frame.TuningRuns, Station->Runs, *Predictor,
                                           *DialogSeam, this);
    PortMenu = std::make_unique<TPortMenu>(context, Widgets.Frame);
    Experiments = std::make_unique<TExperimentHandlers>(context, Widgets.Frame);
    Predictions = std::make_unique<TPredictionHandlers>(
        context, Widgets.Frame, Widgets.Panels, *Predictor, Options.ProfileFile, Options.ModelFile);
    // After a failed load the bar stays null although ReplayDevice is set, so the two must be
    // tested separately.
    if (ReplayDevice != nullptr && ReplayLoadError.isEmpty()) {
        ReplayBar = std::make_unique<TReplayBar>(context, Widgets.Frame, *this, *ReplayDevice);
    }
    connect(Widgets.Frame.FileExit, &QAction::triggered, this,
            &TDorvikInterfaceForm::FileExitClick);
    connect(Widgets.Frame.HelpAbout, &QAction::triggered, this,
            &TDorvikInterfaceForm::HelpAboutClick);

    const TPacketsPageWidgets& packets = Widgets.Packets;
    for (QComboBox* list :
         {packets.ManCommandBox, packets.ManParameter1Box, packets.ManParameter2Box,
          packets.ManParameter3Box, packets.AutoCommandBox, packets.AutoParameter1Box,
          packets.AutoParameter2Box, packets.AutoParameter3Box}) {
        list->setCurrentIndex(0);
    }
    // QComboBox reports a change only when the index really differs, so a list already at 0 stays
    // silent above. The direct call handles the first command in that case too.
    Composer->AutoCommandBoxChange();
    const TLeftColumnWidgets& left = Widgets.Left;
    for (QComboBox* list : {left.RoverNameComboBox, left.ControlModeComboBox, left.SemesterComboBox,
                            left.ATDModeComboBox, left.CommsModeComboBox, left.MessageComboBox}) {
        list->setCurrentIndex(0);
    }
    GraphScales->ApplyStartScales();
    // Recording and publishing are set up before the supervisor starts, so that they do not miss
    // its beginning.
    Recording->StartFromCommandLine(Options.SessionFile, Options.TelemetryFile);
    Publishing->StartFromCommandLine(Options.PublishAddress);

    Station->Supervisor.Start();
}

// Defaulted here and not in the header, because unique_ptr needs the complete handler types to
// delete them. Members go in reverse order of declaration, handlers before station, and the child
// widgets follow only in the base class, so no handler outlives its controls.
TDorvikInterfaceForm::~TDorvikInterfaceForm() = default;

void TDorvikInterfaceForm::FileExitClick() {
    close();
}

// The one box made in the constructor is shown again each time, through DialogSeam, so dialogs
// passed in by the caller also decide how it appears.
void TDorvikInterfaceForm::HelpAboutClick() {
    DialogSeam->ShowModal(*AboutBox);
}

void TDorvikInterfaceForm::FormClose() {
    Station->Release();
}

// Asks the supervisor, so the answer does not depend on whether the window is visible.
bool TDorvikInterfaceForm::IsClosing() const {
    return Station->Supervisor.IsClosing();
}

// Releases the station while the widgets and handlers still exist, then accepts: the close is
// never refused or put to the user.
void TDorvikInterfaceForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}
