/*
 * Gathers references and pointers into a living window, so that a test can read and drive its
 * parts without going through the window's own interface. The constructor takes the widget groups
 * from the form first, then the station, then the parts that hang off the station, and last the
 * handler groups. Nearly everything here is a view of an object owned elsewhere, so the probe must
 * not be used after its form is gone.
 */
#pragma once

// How a window test reaches inside the main window: every control under its own name, the
// station behind the window, and the groups of handlers. The one friend of the window.

#include <gtest/gtest.h>

#include <string_view>

#include "app/handlers/AcquisitionHandlers.h"
#include "app/handlers/CoefficientHandlers.h"
#include "app/handlers/ComposerHandlers.h"
#include "app/handlers/GraphScaleHandlers.h"
#include "app/handlers/LinkLook.h"
#include "app/handlers/MotionHandlers.h"
#include "app/handlers/PacketBoxes.h"
#include "app/handlers/PacketLogView.h"
#include "app/handlers/ReceiverHandlers.h"
#include "app/handlers/ReplayBar.h"
#include "app/handlers/RoverSetupHandlers.h"
#include "app/window/DorvikInterfaceForm.h"
#include "station/GroundStation.h"

// The widget groups are base classes so that a test can write a control's name directly on the
// probe. A name that occurred in two groups would be ambiguous, so control names must stay
// distinct across them.
struct TFormProbe : TFrameWidgets,
                    TLeftColumnWidgets,
                    TControlPageWidgets,
                    TCommsPageWidgets,
                    TPacketsPageWidgets,
                    TCoefficientPanelWidgets {
    // Members are initialized in the order of their declaration, not of this list. Station has to
    // be declared before Link, Supervisor, Rover and Acquisition, which are reached through it,
    // and Acquisition before the graphs and Memo; moved ahead, they would be bound through a
    // reference not yet set. The form must already have its station and handler groups, since
    // their pointers are dereferenced here.
    explicit TFormProbe(TDorvikInterfaceForm& form)
        : TFrameWidgets(form.Widgets.Frame),
          TLeftColumnWidgets(form.Widgets.Left),
          TControlPageWidgets(form.Widgets.Control),
          TCommsPageWidgets(form.Widgets.Comms),
          TPacketsPageWidgets(form.Widgets.Packets),
          TCoefficientPanelWidgets(form.Widgets.Panels),
          Form(form),
          Station(*form.Station),
          Link(Station.Link),
          Supervisor(Station.Supervisor),
          Rover(Station.Rover),
          Acquisition(Station.Acquisition),
          ComPort(&Station.Port()),
          ReceiveTimer(Station.Supervisor.ReceiveTimer()),
          VelocityGraph(&Acquisition.VelocityGraph()),
          PositionGraph(&Acquisition.PositionGraph()),
          CommsGraph(&Acquisition.CommsGraph()),
          Memo(&Acquisition.Memo()),
          RoverSetup(*form.RoverSetup),
          Motion(*form.Motion),
          Coefficients(*form.Coefficients),
          Receiver(*form.Receiver),
          Scales(*form.GraphScales),
          AcquisitionControls(*form.Acquisition),
          Composer(*form.Composer),
          PacketLog(*form.PacketLog),
          Boxes(*form.PacketBoxes),
          Replay(form.ReplayBar.get()),
          VelocityRefScale(form.GraphScales->VelocityRefScale),
          VelocityScale(form.GraphScales->VelocityScale),
          PositionRefScale(form.GraphScales->PositionRefScale),
          PositionScale(form.GraphScales->PositionScale),
          Comms1Scale(form.GraphScales->Comms1Scale),
          Comms2Scale(form.GraphScales->Comms2Scale),
          VelocityPointCount(form.GraphScales->VelocityPointCount),
          PositionPointCount(form.GraphScales->PositionPointCount),
          CommsPointCount(form.GraphScales->CommsPointCount) {}

    // The window's own operations.
    void FormClose() { Form.FormClose(); }
    bool IsClosing() const { return Form.IsClosing(); }
    void FileExitClick() { Form.FileExitClick(); }
    void HelpAboutClick() { Form.HelpAboutClick(); }

    // The coefficient mirror named `name` ("b0" ... "r22").
    int16_t Mirror(std::string_view name) const {
        const std::optional<int> index = FindCoefficientByName(name);
        EXPECT_TRUE(index.has_value()) << "no coefficient " << name;
        // An unknown name has already failed the test above, but that failure does not stop it, so
        // 0 is returned instead of reading an empty optional.
        return index ? Rover.Coefficient(*index) : 0;
    }

    // Hands `packet` to the handlers of `page` as the link does with a window of `status`.
    void Receive(const Packet& packet, TStationPage page = TStationPage::Control,
                 TLinkStatus status = TLinkStatus::Packet) {
        // Goes straight to the station's dispatch: no bytes pass through the port, and a test can
        // pair any packet with any status.
        Station.DispatchPacket(status, packet, page);
    }

    TDorvikInterfaceForm& Form;
    TGroundStation& Station;
    TPacketLink& Link;
    TLinkSupervisor& Supervisor;
    TRoverModel& Rover;
    TAcquisition& Acquisition;
    TDevicePort* ComPort;
    QTimer* ReceiveTimer;
    TMyGraph* VelocityGraph;
    TMyGraph* PositionGraph;
    TMyGraph* CommsGraph;
    TMemoLines* Memo;  // the acquisition memo's lines
    TRoverSetupHandlers& RoverSetup;
    TMotionHandlers& Motion;
    TCoefficientHandlers& Coefficients;
    TReceiverHandlers& Receiver;
    TGraphScaleHandlers& Scales;
    // The form's own member called Acquisition. It has another name here because Acquisition
    // already stands for the station's object.
    TAcquisitionHandlers& AcquisitionControls;
    TComposerHandlers& Composer;
    TPacketLogView& PacketLog;
    TPacketBoxes& Boxes;
    TReplayBar* Replay;  // null unless a session replays
    // The values the graph scale lists last applied.
    const double& VelocityRefScale;
    // These are references and not copies, so a test that picks another scale sees the new value
    // without building the probe again; const keeps it from changing the value behind the
    // handlers' back.
    const double& VelocityScale;
    const double& PositionRefScale;
    const double& PositionScale;
    const double& Comms1Scale;
    const double& Comms2Scale;
    const int32_t& VelocityPointCount;
    const int32_t& PositionPointCount;
    const int32_t& CommsPointCount;
};
