#pragma once

// A link clock that moves only when told, for tests of the link's waits. TickCount stands still
// until a wait moves it; a wait moves it on by the whole time asked for, or only up to the
// first event scheduled within that time, and runs the event there, so that a test can feed
// bytes or close the link "at" a given millisecond. Nothing sleeps and no event loop runs.

#include <cstdint>
#include <functional>
#include <vector>

#include "link/LinkClock.h"

class TDrivenLinkClock : public TLinkClock {
public:
    // The tick count starts at `start`: near 2^32 to see it wrap during a wait.
    explicit TDrivenLinkClock(uint32_t start = 0) : Now(start) {}

    uint32_t TickCount() override { return Now; }
    // Moves the clock on by `milliseconds`, or to the first scheduled event within them; runs
    // every event due at the time reached, in the order scheduled. Each wait asked for is
    // recorded in Waits.
    void WaitForEvents(uint32_t milliseconds) override;

    // Schedules `event` to run in the wait that reaches `milliseconds` from now.
    void After(uint32_t milliseconds, std::function<void()> event);

    // Milliseconds since the clock was made (the tick count may have wrapped on the way).
    uint32_t Elapsed() const { return Now - Start; }

    std::vector<uint32_t> Waits;  // every wait asked for, oldest first

private:
    struct TEvent {
        uint32_t Due;
        std::function<void()> Run;
    };

    uint32_t Now;
    uint32_t Start = Now;
    std::vector<TEvent> Events;  // in the order scheduled
};
