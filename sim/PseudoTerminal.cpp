#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

TPseudoTerminal::TPseudoTerminal() {
    termios raw{};
    cfmakeraw(&raw);
    cfsetspeed(&raw, B115200);
    char name[256] = {};
    if (openpty(&Master, &SlaveKeeper, name, &raw, nullptr) != 0) {
        Master = SlaveKeeper = -1;
        return;
    }
    fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
    fcntl(Master, F_SETFD, FD_CLOEXEC);
    fcntl(SlaveKeeper, F_SETFD, FD_CLOEXEC);
    Slave = name;
}

TPseudoTerminal::~TPseudoTerminal() {
    HangUp();
}

namespace {

// Repeats `transfer(done)` (a read or a write of the bytes from `done` on) until `count` bytes
// are done or it would block or fail; interrupted calls are tried again.
template <typename TTransfer>
size_t Repeat(size_t count, TTransfer transfer) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = transfer(done);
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

}  // namespace

size_t TPseudoTerminal::Offer(const uint8_t* bytes, size_t count) {
    if (Master < 0) {
        return 0;
    }
    return Repeat(count, [&](size_t done) { return ::write(Master, bytes + done, count - done); });
}

// A full terminal is waited on (not spun on) until its reader makes room.
void TPseudoTerminal::Write(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size() && Master >= 0) {
        errno = 0;
        done += Offer(bytes.data() + done, bytes.size() - done);
        if (done < bytes.size()) {
            if (errno != EAGAIN) {
                break;
            }
            pollfd room{Master, POLLOUT, 0};
            ::poll(&room, 1, -1);
        }
    }
}

size_t TPseudoTerminal::Take(uint8_t* bytes, size_t room) {
    if (Master < 0) {
        return 0;
    }
    return Repeat(room, [&](size_t done) { return ::read(Master, bytes + done, room - done); });
}

std::vector<uint8_t> TPseudoTerminal::ReadAvailable() {
    std::vector<uint8_t> bytes;
    uint8_t chunk[512];
    for (size_t n; (n = Take(chunk, sizeof chunk)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

int TPseudoTerminal::Unread() const {
    int count = 0;
    if (SlaveKeeper >= 0) {
        ioctl(SlaveKeeper, FIONREAD, &count);
    }
    return count;
}

size_t TPseudoTerminal::FillLine(uint8_t filler) {
    if (SlaveKeeper < 0) {
        return 0;
    }
    const int flags = fcntl(SlaveKeeper, F_GETFL);
    fcntl(SlaveKeeper, F_SETFL, flags | O_NONBLOCK);
    const std::vector<uint8_t> chunk(4096, filler);
    size_t written = 0;
    // The kernel moves what was written on into the reading side's own buffer a moment later,
    // making room again; the line is full once that has stopped happening.
    for (int quietRounds = 0; quietRounds < 3;) {
        size_t round = 0;
        for (ssize_t n; (n = ::write(SlaveKeeper, chunk.data(), chunk.size())) != 0;) {
            if (n > 0) {
                round += size_t(n);
            } else if (errno != EINTR) {
                break;
            }
        }
        written += round;
        quietRounds = round == 0 ? quietRounds + 1 : 0;
        usleep(20000);
    }
    fcntl(SlaveKeeper, F_SETFL, flags);
    return written;
}

void TPseudoTerminal::HangUp() {
    if (Master >= 0) {
        ::close(Master);
        Master = -1;
    }
    if (SlaveKeeper >= 0) {
        ::close(SlaveKeeper);
        SlaveKeeper = -1;
    }
}
