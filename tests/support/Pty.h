#pragma once

// A real pseudo-terminal for serial tests: the program opens SlaveName() as its port, the test
// plays the rover on the master side. Waiting helpers that pump Qt's events meanwhile.

#include <chrono>

#include "sim/PseudoTerminal.h"

struct TPtyPeer : TPseudoTerminal {
    TPtyPeer();  // aborts the test program when no pseudo-terminal can be had
    bool IsOpen() const { return Opened(); }
};

// Pumps Qt events until `condition` holds or `timeout` passes; returns the condition.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

bool PumpEventsFor(std::chrono::milliseconds duration);

#include "PtyWait.inl"
