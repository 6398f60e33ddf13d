/*
 * Each wait moves the count once, to the nearest event or the end of the wait, and then runs what
 * is due there.
 */
#include "DrivenLinkClock.h"

#include <algorithm>

void TDrivenLinkClock::WaitForEvents(uint32_t milliseconds) {
    Waits.push_back(milliseconds);
    // Distances are taken modulo 2^32, so events stay in order across a wrap of the count.
    uint32_t step = milliseconds;
    for (const TEvent& event : Events) {
        // With Now at 0xFFFFFFF0 and Due at 0x10 the distance is 32.
        step = std::min(step, event.Due - Now);
    }
    Now += step;
    std::vector<TEvent> due;
    const auto isDue = [this](const TEvent& event) { return event.Due == Now; };
    std::copy_if(Events.begin(), Events.end(), std::back_inserter(due), isDue);
    Events.erase(std::remove_if(Events.begin(), Events.end(), isDue), Events.end());
    // The due events are copied out and erased first, because an event may call After, which
    // changes Events.
    for (const TEvent& event : due) {
        event.Run();
    }
}

void TDrivenLinkClock::After(uint32_t milliseconds, std::function<void()> event) {
    Events.push_back({Now + milliseconds, std::move(event)});
}
