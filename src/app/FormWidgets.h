#pragma once

// Every control of the main window, by area. The names are the controls' objectNames.

#include "app/CoefficientPanelWidgets.h"
#include "app/CommsPageWidgets.h"
#include "app/ControlPageWidgets.h"
#include "app/FrameWidgets.h"
#include "app/LeftColumnWidgets.h"
#include "app/PacketsPageWidgets.h"

struct TFormWidgets {
    TFrameWidgets Frame;
    TLeftColumnWidgets Left;
    TControlPageWidgets Control;
    TCommsPageWidgets Comms;
    TPacketsPageWidgets Packets;
    TCoefficientPanelWidgets Panels;
};
