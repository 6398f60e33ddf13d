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

TStopSignals::TStopSignals(std::function<void()> stop) {
#ifdef Q_OS_UNIX
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, StopSocket);
    auto notifier = std::make_unique<QSocketNotifier>(StopSocket[1], QSocketNotifier::Read);
    // The byte is taken, so that every signal runs `stop` again.
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [stop] {
        char byte;
        [[maybe_unused]] const ssize_t taken = ::read(StopSocket[1], &byte, 1);
        stop();
    });
    Watcher = std::move(notifier);
#else
    StopAsked = 0;
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, [stop] {
        if (StopAsked != 0) {
            StopAsked = 0;
            stop();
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
