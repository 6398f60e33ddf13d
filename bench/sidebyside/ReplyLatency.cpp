/*
 * Times one request and its five-byte answer. Old input is drained first, so it cannot pass for
 * the answer, and poll then sleeps until bytes arrive or the limit runs out.
 */
#include "ReplyLatency.h"

#include <poll.h>

TRoundTrip RoundTrip(TPseudoTerminal& pty, const TPacketBytes& request,
                     std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    uint8_t stale[256];
    while (pty.Take(stale, sizeof stale) > 0) {
    }
    TRoundTrip trip;
    const Clock::time_point start = Clock::now();
    if (pty.Offer(request.data(), request.size()) != request.size()) {
        return trip;
    }
    const Clock::time_point end = start + limit;
    size_t got = 0;
    while (got < trip.Answer.size()) {
        // Rounded up, because poll takes whole milliseconds: a last 0.4 ms becomes 1 rather than
        // ending the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) {
            return trip;
        }
        pollfd wait{pty.MasterFd(), POLLIN, 0};
        if (poll(&wait, 1, int(left.count())) > 0) {
            got += pty.Take(trip.Answer.data() + got, trip.Answer.size() - got);
        }
    }
    trip.Milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    trip.Answered = true;
    return trip;
}
