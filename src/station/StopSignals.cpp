#include "station/StopSignals.h"

#include <QCoreApplication>
#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#else
#include <QTimer>
#endif

namespace {

#ifdef Q_OS_UNIX
// The signals reach the event loop through a socket: the handler only writes a byte.
int StopSocket[2] = {-1, -1};

void StopOnSignal(int) {
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(StopSocket[0], &stop, 1);
}
#else
// Without a socket pair to write to, the handler only raises a flag that a timer looks at ten
// times a second.
volatile std::sig_atomic_t StopAsked = 0;

void StopOnSignal(int) {
    StopAsked = 1;
}
#endif

}  // namespace

TStopSignals::TStopSignals() {
#ifdef Q_OS_UNIX
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, StopSocket);
    auto notifier = std::make_unique<QSocketNotifier>(StopSocket[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    Watcher = std::move(notifier);
#else
    StopAsked = 0;
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, [] {
        if (StopAsked != 0) {
            QCoreApplication::quit();
        }
    });
    poll->start(100);
    Watcher = std::move(poll);
#endif
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
}

TStopSignals::~TStopSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    Watcher.reset();
#ifdef Q_OS_UNIX
    ::close(StopSocket[0]);
    ::close(StopSocket[1]);
#endif
}
