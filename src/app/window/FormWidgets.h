#pragma once

// Every control of the main window, by area. The names are the controls' objectNames.

#include "app/window/CoefficientPanelWidgets.h"
#include "app/window/CommsPageWidgets.h"
#include "app/window/ControlPageWidgets.h"
#include "app/window/FrameWidgets.h"
#include "app/window/LeftColumnWidgets.h"
#include "app/window/PacketsPageWidgets.h"

struct TFormWidgets {
    TFrameWidgets Frame;
    TLeftColumnWidgets Left;
    TControlPageWidgets Control;
    TCommsPageWidgets Comms;
    TPacketsPageWidgets Packets;
    TCoefficientPanelWidgets Panels;
};
