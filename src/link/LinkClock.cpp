/*
 * Times the link's waits with a clock that wall-time changes cannot move, and sleeps inside the Qt
 * event loop.
 */
#include "link/LinkClock.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>

namespace {

class TSystemLinkClock : public TLinkClock {
public:
    uint32_t TickCount() override {
        using namespace std::chrono;
        // The cast keeps the low 32 bits, so from 0xFFFFFFFB to 5 is 10 ms.
        return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    // Sleeps until serial data, a timer or input arrives, or the time is up.
    void WaitForEvents(uint32_t milliseconds) override {
        // Without this timer's event, an idle loop would keep processEvents waiting past the
        // limit.
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(static_cast<int>(std::min<uint32_t>(milliseconds, INT_MAX)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
};

}  // namespace

TLinkClock& SystemLinkClock() {
    static TSystemLinkClock clock;
    return clock;
}
