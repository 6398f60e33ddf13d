#pragma once

// The time the packet link waits by: the system's millisecond tick count, and a sleep that
// wakes for any event. A test drives its own clock instead.

#include <cstdint>

class TLinkClock {
public:
    virtual ~TLinkClock() = default;
    // Milliseconds since some start, 32 bits wide: it wraps, and differences stay right.
    virtual uint32_t TickCount() = 0;
    // Processes pending events, waiting at most `milliseconds` for one to come.
    virtual void WaitForEvents(uint32_t milliseconds) = 0;
};

// The system's clock.
TLinkClock& SystemLinkClock();
