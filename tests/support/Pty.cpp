#include "Pty.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

TPtyPeer::TPtyPeer() {
    char name[256] = {};
    if (openpty(&Master, &SlaveKeeper, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        std::abort();
    }
    termios raw{};
    tcgetattr(SlaveKeeper, &raw);
    cfmakeraw(&raw);
    tcsetattr(SlaveKeeper, TCSANOW, &raw);
    fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
    Slave = name;
}

TPtyPeer::~TPtyPeer() {
    HangUp();
    if (SlaveKeeper >= 0) {
        close(SlaveKeeper);
    }
}

void TPtyPeer::Write(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size() && Master >= 0) {
        const ssize_t n = ::write(Master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        }
    }
}

std::vector<uint8_t> TPtyPeer::ReadAvailable() {
    std::vector<uint8_t> bytes;
    uint8_t chunk[512];
    while (Master >= 0) {
        const ssize_t n = ::read(Master, chunk, sizeof chunk);
        if (n <= 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

size_t TPtyPeer::FillLine(uint8_t filler) {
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
                round += static_cast<size_t>(n);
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

void TPtyPeer::HangUp() {
    if (Master >= 0) {
        close(Master);
        Master = -1;
    }
    if (SlaveKeeper >= 0) {
        close(SlaveKeeper);
        SlaveKeeper = -1;
    }
}

bool PumpEventsFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    return WaitUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration * 2);
}
