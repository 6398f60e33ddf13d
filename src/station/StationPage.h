#pragma once

// The page whose handlers take the packets the link hands on: one of the window's three
// pages, or none at all in a run without a window.
enum class TStationPage {
    Control,   // motion telemetry to the motion handler
    Comms,     // receiver telemetry to the receiver handler
    Packets,   // every window, good or bad, to the packet log
    NoWindow,  // both telemetry handlers take every packet
};
