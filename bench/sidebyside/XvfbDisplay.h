#pragma once

// A virtual X display (Xvfb) for the program under test, so that it paints and its pictures
// reach an X server as they would on the operator's screen.

#include <sys/types.h>

#include <string>

#include "ChildProcesses.h"

struct TXvfbDisplay {
    pid_t Pid = -1;
    std::string Name;  // e.g. ":7", for DISPLAY
};

// Starts Xvfb on the first free display number and waits until it accepts clients.
// Pid -1 with `error` set on failure.
TXvfbDisplay StartXvfb(TChildProcesses& children, bool verbose, std::string* error);
