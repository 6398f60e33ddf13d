#pragma once

// How a window test reaches inside the main window: every control under its own name, the
// station behind the window, and the groups of handlers. The one friend of the window.

#include <gtest/gtest.h>

#include <string_view>

#include "app/AcquisitionControls.h"
#include "app/CoefficientDialogs.h"
#include "app/Composer.h"
#include "app/DorvikInterfaceForm.h"
#include "app/GraphScales.h"
#include "app/LinkLook.h"
#include "app/MotionControls.h"
#include "app/PacketBoxes.h"
#include "app/PacketLogView.h"
#include "app/ReceiverControls.h"
#include "app/RoverSetup.h"
#include "station/GroundStation.h"

struct TFormProbe : TFrameWidgets,
                    TLeftColumnWidgets,
                    TControlPageWidgets,
                    TCommsPageWidgets,
                    TPacketsPageWidgets,
                    TCoefficientPanelWidgets {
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
          Boxes(*form.PacketBoxes) {}

    // The window's own operations.
    void SendPacket(int c, int p1, int p2, int p3) { Form.SendPacket(c, p1, p2, p3); }
    int ReceivePacket() { return Form.ReceivePacket(); }
    bool WaitForPacket(uint32_t milliseconds) { return Form.WaitForPacket(milliseconds); }
    void DispatchPacket(int pageIndex) { Form.DispatchPacket(pageIndex); }
    void FormClose() { Form.FormClose(); }
    bool IsClosing() const { return Form.IsClosing(); }
    void FileExitClick() { Form.FileExitClick(); }
    void HelpAboutClick() { Form.HelpAboutClick(); }

    // The coefficient mirror named `name` ("b0" ... "r22").
    int16_t Mirror(std::string_view name) const {
        for (int i = 0; i < CoefficientCount; ++i) {
            if (name == CoefficientTable[size_t(i)].Mirror) {
                return Rover.Coefficient(i);
            }
        }
        ADD_FAILURE() << "no coefficient " << name;
        return 0;
    }

    // Hands `packet` to the handlers of `page` as the link does with a window of `status`.
    void Receive(const Packet& packet, int page = 0, int status = 1) {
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
    TAcquisitionHandlers& AcquisitionControls;
    TComposerHandlers& Composer;
    TPacketLogView& PacketLog;
    TPacketBoxes& Boxes;
};
