#pragma once

// A monotonic clock that moves only when the test moves it.

#include <chrono>

#include "recording/MonotonicClock.h"

struct TFakeClock {
    std::chrono::nanoseconds Now{0};

    // The clock to hand to the object under test; it reads `Now` of this object.
    TMonotonicClock Clock() {
        return [this] { return Now; };
    }
};
