// The simulated rover behind a real pseudo-terminal: greeting, the kept link, a program's
// close and reopen, hang-ups, the pace of the line and the write counters.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "sim/RoverHost.h"
#include "support/Pty.h"

namespace {

using namespace std::chrono_literals;

// The PC's end: opens the port as a serial program would (raw) and reads what arrives.
class TPortUser {
public:
    explicit TPortUser(const std::string& name) {
        // O_NOCTTY keeps the port from becoming the test's controlling terminal, and O_NONBLOCK
        // lets Pump read until nothing is left. If the open fails, Fd is negative and IsOpen tells
        // the caller.
        Fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (Fd >= 0) {
            termios t{};
            tcgetattr(Fd, &t);
            // Without raw mode the terminal would echo the rover's bytes back to it, hold input
            // until a line end and translate some control bytes, which would ruin binary packets.
            cfmakeraw(&t);
            tcsetattr(Fd, TCSANOW, &t);
        }
    }
    // The object owns the descriptor, so the end of its scope is the moment the program closes the
    // port; several tests rely on that.
    ~TPortUser() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    bool IsOpen() const { return Fd >= 0; }
    void Send(const Packet& p) {
        const auto bytes = p.Bytes();
        // The five bytes must go out in one write. A fatal check needs a function returning void,
        // and it leaves only Send, not the calling test.
        ASSERT_EQ(::write(Fd, bytes.data(), bytes.size()), 5);
    }
    // Reads what has arrived; false once the far end has hung up.
    bool Pump() {
        uint8_t chunk[4096];
        for (;;) {
            const ssize_t n = ::read(Fd, chunk, sizeof chunk);
            if (n > 0) {
                Received.insert(Received.end(), chunk, chunk + n);
            } else {
                // EAGAIN means the port is merely empty for now. End of file or any other error
                // counts as a hang-up.
                return n < 0 && errno == EAGAIN;
            }
        }
    }
    // Greets and waits for the version answer; bytes left over from an earlier user of the
    // port may come first.
    bool Greet() {
        // Drops answers to an earlier greeting, which would otherwise satisfy the search below at
        // once.
        Received.clear();
        Send(Packet::Make(0x04, 0, 0, 0));
        // The last byte is the checksum: 0x09 ^ 0x76 ^ 0x01 ^ 0x04 = 0x7A.
        const std::vector<uint8_t> version{0x09, 0x76, 0x01, 0x04, 0x7A};
        return WaitUntil([&] {
            Pump();
            // Searches everything received so far, because the answer may be split over several
            // reads or follow other bytes.
            return std::search(Received.begin(), Received.end(), version.begin(), version.end()) !=
                   Received.end();
        });
    }

    int Fd = -1;
    std::vector<uint8_t> Received;
};

// The process number in the name keeps test programs running at the same time from using each
// other's link.
std::string TemporaryLink(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(::getpid())))
        .string();
}

TEST(SimHost, AnswersAGreetingThroughItsLinkAndRemovesTheLinkWhenStopped) {
    TRoverHostOptions options;
    options.LinkPath = TemporaryLink("dorvik-sim-link");
    TRoverHost host(options);
    std::string error;
    ASSERT_TRUE(host.Start(&error)) << error;
    EXPECT_EQ(host.PortName(), options.LinkPath);
    EXPECT_TRUE(std::filesystem::is_symlink(options.LinkPath));
    {
        TPortUser pc(host.PortName());
        ASSERT_TRUE(pc.IsOpen());
        EXPECT_TRUE(pc.Greet());
    }
    host.Stop();
    // symlink_status looks at the link itself. Following it would report a link left dangling as
    // missing and hide that it was not removed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(options.LinkPath)));
}

TEST(SimHost, WithoutALinkThePortIsTheSlave) {
    TRoverHost host;
    ASSERT_TRUE(host.Start(nullptr));
    // A search from the back limited to position 0 can only match at the start, so this tests the
    // prefix.
    EXPECT_EQ(host.PortName().rfind("/dev/pts/", 0), 0u) << host.PortName();
    TPortUser pc(host.PortName());
    EXPECT_TRUE(pc.Greet());
}

TEST(SimHost, AProgramMayCloseThePortAndOpenItAgain) {
    TRoverHost host;
    ASSERT_TRUE(host.Start(nullptr));
    for (int round = 0; round < 3; ++round) {
        // Closed at the end of each round, so the host is left without any user before the next
        // one opens the port.
        TPortUser pc(host.PortName());
        ASSERT_TRUE(pc.IsOpen()) << round;
        EXPECT_TRUE(pc.Greet()) << round;
    }
}

TEST(SimHost, AHangUpEndsTheOldTerminalAndTheRoverReturnsBehindTheSameLink) {
    TRoverHostOptions options;
    options.LinkPath = TemporaryLink("dorvik-sim-hangup");
    // The line stays up for 400 ms, in which the first user must open the port and be answered,
    // and is then gone for 200 ms.
    options.Rover.HangUpAfter = 400 * SimMillisecond;
    options.Rover.HangUpFor = 200 * SimMillisecond;
    TRoverHost host(options);
    ASSERT_TRUE(host.Start(nullptr));
    {
        TPortUser pc(host.PortName());
        ASSERT_TRUE(pc.Greet());
        EXPECT_TRUE(WaitUntil([&] { return !pc.Pump(); })) << "the old terminal hangs up";
    }
    EXPECT_TRUE(WaitUntil([&] { return host.Stats().HangUps >= 1; }));
    std::unique_ptr<TPortUser> again;
    // Tries again until an attempt succeeds, since the port may not open while the rover is away.
    // IsOpen comes first because Greet cannot send through a port that failed to open.
    EXPECT_TRUE(WaitUntil([&] {
        again = std::make_unique<TPortUser>(host.PortName());
        return again->IsOpen() && again->Greet();
    }));
}

TEST(SimHost, StreamingNeverOutpacesA115200BaudLine) {
    TRoverHostOptions options;
    options.Rover.LineRate = true;
    // Atomic, so the callback may count on a thread other than the one that reads the total.
    std::atomic<uint64_t> written{0};
    options.OnPacketWritten = [&](const Packet&, std::chrono::steady_clock::time_point) {
        ++written;
    };
    TRoverHost host(options);
    ASSERT_TRUE(host.Start(nullptr));
    TPortUser pc(host.PortName());
    ASSERT_TRUE(pc.IsOpen());
    pc.Send(Packet::Make(0x8A, 2, 1, 0));
    const auto start = std::chrono::steady_clock::now();
    // Measures about a second of streaming, reading as it arrives.
    while (std::chrono::steady_clock::now() - start < 1s) {
        // Waits at most 20 ms, so the loop still ends on time if nothing arrives.
        pollfd fd{pc.Fd, POLLIN, 0};
        ::poll(&fd, 1, 20);
        pc.Pump();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = pc.Received.size() / seconds;
    EXPECT_GT(pc.Received.size(), 0u);
    // At ten bits per byte, 115200 baud carries 11520 bytes a second; the extra tenth allows for
    // uneven timing.
    EXPECT_LE(rate, 11520 * 1.1) << pc.Received.size() << " bytes in " << seconds << " s";
    // The counters are compared only after the host has stopped, as they could still move between
    // two reads before that.
    host.Stop();
    const TRoverHostStats stats = host.Stats();
    EXPECT_EQ(stats.PacketsSent, written.load());
    // With 100 whole packets written, 500 to 504 bytes are accepted: the stop may fall inside a
    // packet, but a fifth extra byte would have completed it.
    EXPECT_GE(stats.BytesSent, 5 * stats.PacketsSent);
    EXPECT_LT(stats.BytesSent, 5 * stats.PacketsSent + 5) << "at most one packet cut short";
}

}  // namespace
