/*
 * Opens a raw pseudo-terminal pair and moves bytes through its master end without blocking. Offer
 * and Take repeat their system call until the request is met or the kernel has no more room or
 * data, so a short count is a normal result.
 */
#include "RawPty.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

TRawPty::TRawPty() {
    termios raw{};
    cfmakeraw(&raw);
    cfsetspeed(&raw, B115200);
    char name[256] = {};
    if (openpty(&Master, &SlaveKeeper, name, &raw, nullptr) != 0) {
        Master = SlaveKeeper = -1;
        return;
    }
    // Offer and Take stop at the error a full or empty terminal gives; on a blocking master they
    // would hang there instead.
    fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
    fcntl(Master, F_SETFD, FD_CLOEXEC);
    fcntl(SlaveKeeper, F_SETFD, FD_CLOEXEC);
    Slave = name;
}

TRawPty::~TRawPty() {
    if (Master >= 0) {
        close(Master);
        close(SlaveKeeper);
    }
}

size_t TRawPty::Offer(const uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = write(Master, bytes + done, count - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return done;
}

size_t TRawPty::Take(uint8_t* bytes, size_t room) {
    size_t done = 0;
    while (done < room) {
        const ssize_t n = read(Master, bytes + done, room - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return done;
}

int TRawPty::Unread() const {
    int count = 0;
    // Asked of the slave end, whose input queue holds what was written to the master.
    ioctl(SlaveKeeper, FIONREAD, &count);
    return count;
}
