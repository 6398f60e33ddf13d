#include "sim/RoverHost.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/PseudoTerminal.h"
#include "sim/RoverLine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Bytes that have fallen due are written together at most this often, so a busy line costs
// about 750 wake-ups per second at 1000 packets/s.
constexpr TSimTime WriteQuantum = 2 * SimMillisecond;

// Reads errno, so call it straight after the failing call, before a clean-up such as CloseFd can
// overwrite the cause.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Resetting to -1 makes a second call do nothing; otherwise it could close an unrelated file that
// had since been given the same number.
void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// A serial device as the rover's radio module drives it: raw, 115200 baud, 8N1.
bool MakeRaw(int fd, std::string* error) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        *error = SystemError("tcgetattr");
        return false;
    }
    cfmakeraw(&t);
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    // cfmakeraw leaves the stop-bit and hardware flow control flags as it found them, so settings
    // from an earlier user of the device are cleared here. With CRTSCTS left on, output could wait
    // for a signal the other end never raises.
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS);
    // CLOCAL ignores the modem control lines, so a cable without carrier detect still works; CREAD
    // enables reception.
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        *error = SystemError("tcsetattr");
        return false;
    }
    return true;
}

}  // namespace

struct TRoverHost::Impl {
    // Set in the constructor and only read afterwards, which is why the rover's thread uses it
    // without Lock.
    TRoverHostOptions Options;
    std::thread Thread;
    int Wake = -1;  // eventfd that stops the thread
    int Port = -1;  // pty master or serial device: the rover's end
    // The pseudo-terminal, which keeps its slave open so a PC closing its side hangs nothing up.
    std::unique_ptr<TPseudoTerminal> Pty;
    // Guards Slave and Counters, which PortName and Stats read from other threads while Run
    // changes them.
    mutable std::mutex Lock;
    std::string Slave;
    TRoverHostStats Counters;

    bool OpenPort(std::string* error);
    void ClosePort();
    void PointLink();
    void Run();
    void Write(const std::vector<TLineByte>& bytes);
};

bool TRoverHost::Impl::OpenPort(std::string* error) {
    if (!Options.DevicePath.empty()) {
        // O_NOCTTY keeps the device from becoming the controlling terminal of the process.
        // O_NONBLOCK keeps open from waiting for a carrier, and lets a full output buffer end a
        // write at once instead of stalling the rover's clock.
        Port = ::open(Options.DevicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (Port < 0) {
            *error = SystemError(Options.DevicePath);
            return false;
        }
        if (!MakeRaw(Port, error)) {
            CloseFd(Port);
            return false;
        }
        std::lock_guard guard(Lock);
        Slave = Options.DevicePath;
        return true;
    }
    auto pty = std::make_unique<TPseudoTerminal>();
    if (!pty->Opened()) {
        *error = SystemError("openpty");
        return false;
    }
    Pty = std::move(pty);
    // Port only borrows the descriptor; Pty stays its owner, and ClosePort depends on that
    // difference.
    Port = Pty->MasterFd();
    {
        std::lock_guard guard(Lock);
        Slave = Pty->SlaveName();
    }
    PointLink();
    return true;
}

// Re-points the link at the current slave in one step, so a reader never sees it missing.
void TRoverHost::Impl::PointLink() {
    if (Options.LinkPath.empty()) {
        return;
    }
    // symlink refuses a path that exists, so a leftover temporary is removed first. The temporary
    // sits beside the link because rename cannot cross file systems.
    const std::string temporary = Options.LinkPath + ".new";
    ::unlink(temporary.c_str());
    if (::symlink(Slave.c_str(), temporary.c_str()) == 0) {
        ::rename(temporary.c_str(), Options.LinkPath.c_str());
    }
}

// The link goes before the terminal it leads to: a program still opening the link must never
// reach a later terminal (another program's) that took the freed number.
void TRoverHost::Impl::ClosePort() {
    if (Pty) {
        if (!Options.LinkPath.empty()) {
            ::unlink(Options.LinkPath.c_str());
        }
        Pty.reset();
        Port = -1;
    } else {
        CloseFd(Port);
    }
}

void TRoverHost::Impl::Write(const std::vector<TLineByte>& bytes) {
    std::vector<uint8_t> raw;
    raw.reserve(bytes.size());
    for (const TLineByte& b : bytes) {
        raw.push_back(b.Byte);
    }
    // Counts the accepted prefix; a short write continues from there. If 7 of 10 bytes are
    // accepted and packets end at indexes 4 and 9, then BytesSent grows by 7, BytesLost by 3 and
    // PacketsSent by 1.
    size_t written = 0;
    while (written < raw.size()) {
        const ssize_t n = ::write(Port, raw.data() + written, raw.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // buffer full: nobody reads, so the bytes are lost as on a real line
        }
    }
    const Clock::time_point at = Clock::now();
    // Both callbacks run before Lock is taken, so they may call Stats or PortName without
    // deadlock. The counters they see there do not yet include this write.
    if (Options.OnBytesWritten && written > 0) {
        Options.OnBytesWritten(bytes.data(), written, Counters.HangUps, at);  // this thread's count
    }
    uint64_t packets = 0;
    for (size_t i = 0; i < written; ++i) {
        if (bytes[i].EndsPacket) {
            ++packets;
            if (Options.OnPacketWritten) {
                Options.OnPacketWritten(bytes[i].Whole, at);
            }
        }
    }
    std::lock_guard guard(Lock);
    Counters.PacketsSent += packets;
    Counters.BytesSent += written;
    Counters.BytesLost += raw.size() - written;
}

void TRoverHost::Impl::Run() {
    const Clock::time_point start = Clock::now();
    const auto elapsed = [start] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    };
    const bool device = !Options.DevicePath.empty();
    TRoverLine line(Options.Rover);
    bool up = true;
    TSimTime lastWrite = 0;
    for (;;) {
        TSimTime now = elapsed();
        const bool nowUp = line.IsUp(now);
        if (nowUp != up && !device) {
            if (!nowUp) {
                ClosePort();
                std::lock_guard guard(Lock);
                ++Counters.HangUps;
            } else {
                std::string ignored;
                OpenPort(&ignored);
            }
        }
        up = nowUp;
        line.Advance(now);
        const std::vector<TLineByte> due = line.TakeDue(now);
        if (!due.empty() && Port >= 0) {
            Write(due);
            lastWrite = now;
        }
        const TSimTime next =
            std::min(line.NextEvent(now), std::max(line.NextDue(), lastWrite + WriteQuantum));
        const TSimTime wait = std::max<TSimTime>(next - elapsed(), 0);
        pollfd fds[2] = {{Wake, POLLIN, 0}, {Port, POLLIN, 0}};
        const timespec timeout{static_cast<time_t>(wait / SimSecond),
                               static_cast<long>(wait % SimSecond)};
        const int ready = ::ppoll(fds, Port >= 0 ? 2 : 1, &timeout, nullptr);
        if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
            return;
        }
        if (ready > 0 && Port >= 0 && (fds[1].revents & POLLIN) != 0) {
            uint8_t chunk[512];
            const ssize_t n = ::read(Port, chunk, sizeof chunk);
            if (n > 0) {
                line.Receive(chunk, static_cast<size_t>(n), elapsed());
            }
        } else if (ready > 0 && Port >= 0 && (fds[1].revents & (POLLHUP | POLLERR)) != 0) {
            // The device went away (or the terminal broke): a device stays closed, a
            // pseudo-terminal is replaced behind the link.
            ClosePort();
            if (!device) {
                std::string ignored;
                OpenPort(&ignored);
            }
        }
    }
}

TRoverHost::TRoverHost(TRoverHostOptions options) : D(std::make_unique<Impl>()) {
    D->Options = std::move(options);
}

TRoverHost::~TRoverHost() {
    Stop();
}

bool TRoverHost::Start(std::string* error) {
    std::string ignored;
    std::string& message = error != nullptr ? *error : ignored;
    // A joinable thread means the rover is already running, so a repeated Start succeeds and
    // changes nothing.
    if (D->Thread.joinable()) {
        return true;
    }
    D->Wake = ::eventfd(0, EFD_CLOEXEC);
    if (D->Wake < 0) {
        message = SystemError("eventfd");
        return false;
    }
    // The port is opened before the thread exists, so a failure reaches the caller and PortName is
    // valid as soon as Start returns.
    if (!D->OpenPort(&message)) {
        CloseFd(D->Wake);
        return false;
    }
    D->Thread = std::thread([this] { D->Run(); });
    return true;
}

void TRoverHost::Stop() {
    if (!D->Thread.joinable()) {
        return;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(D->Wake, &one, sizeof one);
    D->Thread.join();
    D->ClosePort();
    CloseFd(D->Wake);
}

std::string TRoverHost::PortName() const {
    if (!D->Options.LinkPath.empty() && D->Options.DevicePath.empty()) {
        return D->Options.LinkPath;
    }
    std::lock_guard guard(D->Lock);
    return D->Slave;
}

TRoverHostStats TRoverHost::Stats() const {
    std::lock_guard guard(D->Lock);
    return D->Counters;
}
