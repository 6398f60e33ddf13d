#pragma once

// The link's clock in the fuzzer: it stands still except while the station waits, and then
// moves by as much as the fuzz program lets pass.

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "link/LinkClock.h"

class TDrivenClock : public TLinkClock {
public:
    // What happens during a wait of at most `milliseconds`; returns the milliseconds that
    // passed. Unset: the whole wait passes.
    std::function<uint32_t(uint32_t milliseconds)> DuringWait;
    uint32_t Now = 0;

    uint32_t TickCount() override { return Now; }

    // Posted events run, as the system clock's wait processes them; timers never fire here,
    // so a run depends on its input alone.
    void WaitForEvents(uint32_t milliseconds) override {
        const uint32_t passed = DuringWait ? DuringWait(milliseconds) : milliseconds;
        QCoreApplication::sendPostedEvents();
        Now += std::min(passed, milliseconds);
    }
};
