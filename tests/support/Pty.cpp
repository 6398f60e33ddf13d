/*
 * Ends the test program when no terminal opens, and pumps events for a fixed time.
 */
#include "Pty.h"

#include <cstdio>
#include <cstdlib>

TPtyPeer::TPtyPeer() {
    if (!Opened()) {
        std::perror("openpty");
        std::abort();
    }
}

bool PumpEventsFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // The timeout is twice the duration, so normally the clock condition ends the wait and the
    // result is true.
    return WaitUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration * 2);
}
