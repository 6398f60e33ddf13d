// Soak: the real window against the simulated rover with its line faults on (corrupted bits,
// stray bytes) and twenty hang-ups with returns, during an acquisition. Every return is found
// again quickly, every packet that crossed a clean stretch of line is dispatched, and memory
// stays flat apart from the packet log.

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>

#include "sim/RoverHost.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int HangUps = 20;
constexpr TSimTime Service = 1000 * SimMillisecond;  // 20 cycles of 1.5 s: about 30 s
constexpr TSimTime DeadTime = 500 * SimMillisecond;
constexpr auto ReturnFoundWithin = 2500ms;
// A packet counts as having crossed a clean stretch when it and the packets just before it
// arrived untouched and back to back: by then the receive window has found the packet
// boundaries again, whatever the faults before left in it.
constexpr int CleanPacketsBefore = 12;
// Bytes written this close to a hang-up may still sit unread in the terminal when it goes.
constexpr auto UnreadTail = 400ms;
constexpr int ControlPage = 0;
constexpr int PacketsPage = 2;

// Everything the rover wrote, connection by connection (filled on the rover's thread).
class TLineRecord {
public:
    struct TByte {
        TLineByte Line;
        Clock::time_point At;
    };

    void Add(const TLineByte* bytes, size_t count, uint64_t connection, Clock::time_point at) {
        std::lock_guard guard(Lock);
        if (Connections.size() <= connection) {
            Connections.resize(connection + 1);
        }
        if (Firsts.size() <= connection) {
            Firsts.resize(connection + 1);
        }
        if (!Firsts[connection]) {
            Firsts[connection] = at;
        }
        for (size_t i = 0; i < count; ++i) {
            Connections[connection].push_back({bytes[i], at});
        }
    }
    // The bytes of a connection; the record lets go of them (so they weigh nothing in the
    // memory measured afterwards).
    std::vector<TByte> Take(size_t index) {
        std::lock_guard guard(Lock);
        std::vector<TByte> bytes;
        if (index < Connections.size()) {
            bytes.swap(Connections[index]);
        }
        return bytes;
    }
    // When the rover first wrote on a connection: its return after the hang-up before.
    std::optional<Clock::time_point> First(size_t index) {
        std::lock_guard guard(Lock);
        return index < Firsts.size() ? Firsts[index] : std::nullopt;
    }

private:
    std::mutex Lock;
    std::vector<std::vector<TByte>> Connections;
    std::vector<std::optional<Clock::time_point>> Firsts;
};

// The packets of one connection that crossed a clean stretch, written after `from` and far
// enough from the connection's end to have been read before the hang-up.
std::vector<Packet> CleanPackets(const std::vector<TLineRecord::TByte>& bytes,
                                 Clock::time_point from) {
    std::vector<Packet> clean;
    if (bytes.empty()) {
        return clean;
    }
    const Clock::time_point until = bytes.back().At - UnreadTail;
    const auto intactAt = [&](size_t end) {  // the packet whose last byte is bytes[end]
        if (end < 4 || !bytes[end].Line.EndsPacket) {
            return false;
        }
        const auto whole = bytes[end].Line.Whole.Bytes();
        for (size_t i = 0; i < 5; ++i) {
            if (bytes[end - 4 + i].Line.Byte != whole[i]) {
                return false;
            }
        }
        return true;
    };
    for (size_t end = 5 * CleanPacketsBefore + 4; end < bytes.size(); ++end) {
        if (bytes[end].At < from || bytes[end].At > until) {
            continue;
        }
        bool stretch = true;
        for (int k = 0; k <= CleanPacketsBefore && stretch; ++k) {
            stretch = intactAt(end - 5 * size_t(k));
        }
        if (stretch) {
            clean.push_back(bytes[end].Line.Whole);
        }
    }
    return clean;
}

// The good rows of a packet dump file: five hex cells each (a bad row has only one).
std::vector<Packet> GoodRowsOfDump(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Packet> rows;
    static const QRegularExpression cell(QStringLiteral(" 0x([0-9A-F]{2})"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        std::vector<uint8_t> bytes;
        for (auto it = cell.globalMatch(QString::fromLatin1(line)); it.hasNext();) {
            bytes.push_back(uint8_t(it.next().captured(1).toUInt(nullptr, 16)));
        }
        if (bytes.size() == 5) {
            rows.push_back({bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]});
        }
    }
    return rows;
}

// How many of `expected` are found in `got` in the same order (others may lie between).
size_t FoundInOrder(const std::vector<Packet>& expected, const std::vector<Packet>& got) {
    size_t found = 0;
    for (const Packet& p : got) {
        if (found < expected.size() && p == expected[found]) {
            ++found;
        }
    }
    return found;
}

// Bytes the heap hands out (glibc's count; a sanitizer's allocator reports none) and the RSS.
struct TMemory {
    size_t Heap = 0;
    size_t Resident = 0;
};

TMemory MeasureMemory() {
    TMemory m;
    const struct mallinfo2 info = mallinfo2();
    m.Heap = info.uordblks + info.hblkhd;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, resident = 0;
        if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2) {
            m.Resident = resident * size_t(sysconf(_SC_PAGESIZE));
        }
        std::fclose(statm);
    }
    return m;
}

bool ShowsTheRover(TDorvikInterfaceForm& f) {
    return f.RoverDetected && !f.PageControl->isHidden() && f.DetectingProgressBar->isHidden();
}

}  // namespace

TEST(Soak, TwentyHangUpsOnAFaultyLineDuringAnAcquisitionAreAllWeatheredWithoutLoss) {
    QTemporaryDir dir;
    TLineRecord record;
    TRoverHostOptions options;
    options.LinkPath = dir.filePath(QStringLiteral("rover")).toStdString();
    options.Rover.Seed = 20240611;
    options.Rover.CorruptRate = 0.01;
    options.Rover.InsertRate = 0.002;
    options.Rover.HangUpAfter = Service;
    options.Rover.HangUpFor = DeadTime;
    options.OnBytesWritten = [&](const TLineByte* bytes, size_t count, uint64_t hangUps,
                                 Clock::time_point at) { record.Add(bytes, count, hangUps, at); };
    TRoverHost rover(options);
    std::string error;
    ASSERT_TRUE(rover.Start(&error)) << error;

    TFormOptions formOptions;
    formOptions.Ports = {QString::fromStdString(rover.PortName())};
    formOptions.ShowPacketsTab = true;
    TWindowUnderTest window(formOptions);
    TDorvikInterfaceForm& f = *window;
    f.ReceiveEnableCheckBox->setChecked(true);
    f.PageControl->setCurrentIndex(PacketsPage);
    const QString dumpPath = dir.filePath(QStringLiteral("log.csv"));
    window.Dialogs.SaveAnswer = dumpPath;

    // Notes when the window opens the port and when it shows the rover, also while it is
    // inside a tick.
    std::vector<Clock::time_point> opened, found;
    bool wasOpen = false, wasShowing = false;
    int memoLines = 0;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (f.PortOpen && !wasOpen) {
            opened.push_back(Clock::now());
        }
        if (ShowsTheRover(f) && !wasShowing) {
            found.push_back(Clock::now());
        }
        wasOpen = f.PortOpen;
        wasShowing = ShowsTheRover(f);
        memoLines = std::max(memoLines, f.AcquireMemo->blockCount());
    });
    watch.start();

    ASSERT_TRUE(WaitUntil([&] { return ShowsTheRover(f); }, 30s));
    QTest::mouseClick(f.AcquisitionStartBtn, Qt::LeftButton);

    std::vector<int> pageOf = {PacketsPage};
    std::vector<TMemory> memory;
    size_t expectedTotal = 0, foundTotal = 0, controlConnectionsFed = 0;
    Clock::duration slowestReturn{};
    for (int connection = 0; connection < HangUps; ++connection) {
        SCOPED_TRACE("connection " + std::to_string(connection));
        ASSERT_TRUE(WaitUntil([&] { return !f.PortOpen; }, 20s)) << "the hang-up is noticed";
        // The line is down: this connection's log is complete, the next one not yet begun.
        if (pageOf[connection] == PacketsPage) {
            QTest::mouseClick(f.DumpBtn, Qt::LeftButton);
            const std::vector<TLineRecord::TByte> line = record.Take(connection);
            ASSERT_FALSE(line.empty());
            // Only what was written once the window had the port open counts.
            const auto open = std::find_if(opened.begin(), opened.end(), [&](auto at) {
                return connection == 0 || at >= line.front().At;
            });
            ASSERT_NE(open, opened.end());
            const std::vector<Packet> expected = CleanPackets(line, *open);
            const size_t inOrder = FoundInOrder(expected, GoodRowsOfDump(dumpPath));
            EXPECT_EQ(inOrder, expected.size()) << "clean packets lost";
            expectedTotal += expected.size();
            foundTotal += inOrder;
        } else if (memoLines > 1) {
            ++controlConnectionsFed;
        }
        record.Take(connection);
        QTest::mouseClick(f.ClearCommsBtn, Qt::LeftButton);
        memoLines = 0;
        memory.push_back(MeasureMemory());
        const int next = connection % 2 == 0 ? ControlPage : PacketsPage;
        f.PageControl->setCurrentIndex(next);
        // The page counts for the next connection only if it was set before that one began.
        pageOf.push_back(record.First(connection + 1) ? -1 : next);

        ASSERT_TRUE(WaitUntil([&] { return ShowsTheRover(f); }, 20s)) << "the rover returns";
        const std::optional<Clock::time_point> returned = record.First(connection + 1);
        ASSERT_TRUE(returned);
        const auto took = found.back() - *returned;
        EXPECT_LE(took, ReturnFoundWithin)
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        slowestReturn = std::max(slowestReturn, took);
    }
    watch.stop();

    EXPECT_GE(rover.Stats().HangUps, uint64_t(HangUps));
    EXPECT_GT(expectedTotal, 500u) << "too few clean stretches to judge";
    EXPECT_EQ(foundTotal, expectedTotal);
    EXPECT_GE(controlConnectionsFed, size_t(HangUps / 4)) << "the acquisition memo was fed";
    // Flat: after the first few connections the heap may not keep growing.
    const TMemory& settled = memory[4];
    const TMemory& last = memory.back();
    std::printf("soak: slowest return found after %lld ms; %zu clean packets checked\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(slowestReturn).count()),
                expectedTotal);
    std::printf("soak: heap %zu -> %zu bytes, resident %zu -> %zu bytes (connections 4 to %zu)\n",
                settled.Heap, last.Heap, settled.Resident, last.Resident, memory.size() - 1);
    if (last.Heap > 0) {
        EXPECT_LT(last.Heap, settled.Heap + 2 * 1024 * 1024);
    }
    rover.Stop();
}
