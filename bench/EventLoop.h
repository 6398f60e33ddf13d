#pragma once

// The end-to-end programs' waits: the window's event loop run as app.exec() would run it.

#include <QEventLoop>
#include <QTimer>
#include <chrono>

// Runs the event loop for `span`.
inline void RunFor(std::chrono::steady_clock::duration span) {
    QEventLoop loop;
    QTimer::singleShot(int(std::chrono::duration_cast<std::chrono::milliseconds>(span).count()),
                       Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `condition` holds or `limit` has passed; returns `condition`.
template <typename Condition>
bool RunUntil(Condition condition, std::chrono::steady_clock::duration limit) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < end) {
        RunFor(10ms);
    }
    return condition();
}
