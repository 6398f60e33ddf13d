#pragma once

// The time a recording keeps: a monotonic clock that a test can replace with its own.

#include <chrono>
#include <functional>

// Reads a monotonic clock: the time since a fixed but arbitrary origin, never going back.
using TMonotonicClock = std::function<std::chrono::nanoseconds()>;

// The system's steady clock.
inline TMonotonicClock SteadyClock() {
    return [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}
