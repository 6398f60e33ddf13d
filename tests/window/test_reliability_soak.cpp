// Soak: the real window against the simulated rover with its line faults on (corrupted bits,
// stray bytes) and twenty hang-ups with returns, during an acquisition. Every return is found
// again quickly, the rover's bytes are taken in order with none skipped up to each hang-up,
// every packet that crossed a clean stretch of line is dispatched, and memory stays flat apart
// from the packet log.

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
// A return the window misses altogether fails the soak anyway: the next connection's bytes
// would not match this one's. The bound catches a window that finds the rover only much
// later, and is generous because a loaded machine may not run the window for seconds while
// the rover, on its own thread, returns; the slowest return is printed for the record.
constexpr auto ReturnFoundWithin = 10s;
// A packet counts as having crossed a clean stretch when it and the packets just before it
// arrived untouched and back to back: by then the receive window has found the packet
// boundaries again, whatever the faults before left in it.
constexpr int CleanPacketsBefore = 12;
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

// The packets of one connection that crossed a clean stretch and lie wholly within
// bytes[first, end).
std::vector<Packet> CleanPackets(const std::vector<TLineRecord::TByte>& bytes, size_t first,
                                 size_t end) {
    const auto intactAt = [&](size_t last) {  // the packet whose last byte is bytes[last]
        if (last < first + 4 || !bytes[last].Line.EndsPacket) {
            return false;
        }
        const auto whole = bytes[last].Line.Whole.Bytes();
        for (size_t i = 0; i < 5; ++i) {
            if (bytes[last - 4 + i].Line.Byte != whole[i]) {
                return false;
            }
        }
        return true;
    };
    std::vector<Packet> clean;
    for (size_t last = first + 5 * CleanPacketsBefore + 4; last < end; ++last) {
        bool stretch = true;
        for (int k = 0; k <= CleanPacketsBefore && stretch; ++k) {
            stretch = intactAt(last - 5 * size_t(k));
        }
        if (stretch) {
            clean.push_back(bytes[last].Line.Whole);
        }
    }
    return clean;
}

// What a packet dump file gives back: every window the receive window framed, in order. A
// good row took its five bytes off the line, a bad row (one cell) let its oldest byte go, so
// together they are the bytes the window consumed.
struct TDumpedLog {
    std::vector<Packet> Good;
    std::vector<uint8_t> Consumed;
};

TDumpedLog ReadDump(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    TDumpedLog log;
    static const QRegularExpression cell(QStringLiteral(" 0x([0-9A-F]{2})"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        std::vector<uint8_t> bytes;
        for (auto it = cell.globalMatch(QString::fromLatin1(line)); it.hasNext();) {
            bytes.push_back(uint8_t(it.next().captured(1).toUInt(nullptr, 16)));
        }
        if (bytes.size() == 5) {
            log.Good.push_back({bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]});
        }
        if (bytes.size() == 5 || bytes.size() == 1) {
            log.Consumed.insert(log.Consumed.end(), bytes.begin(), bytes.end());
        } else {
            EXPECT_TRUE(bytes.empty()) << line.toStdString();
        }
    }
    return log;
}

// Where the consumed bytes lie in what the rover wrote, as [first, end). The first up to four
// may be left over from the connection before: the receive window keeps a partial packet
// across a reconnection.
std::optional<std::pair<size_t, size_t>> Locate(const std::vector<uint8_t>& consumed,
                                                const std::vector<TLineRecord::TByte>& written) {
    std::vector<uint8_t> line;
    for (const TLineRecord::TByte& b : written) {
        line.push_back(b.Line.Byte);
    }
    for (size_t leftover = 0; leftover <= 4 && leftover < consumed.size(); ++leftover) {
        const auto at =
            std::search(line.begin(), line.end(), consumed.begin() + leftover, consumed.end());
        if (at != line.end()) {
            const size_t first = size_t(at - line.begin());
            return std::make_pair(first, first + consumed.size() - leftover);
        }
    }
    return std::nullopt;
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

bool ShowsTheRover(TFormProbe& f) {
    return f.Supervisor.RoverDetected() && !f.PageControl->isHidden() &&
           f.DetectingProgressBar->isHidden();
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
    TFormProbe& f = *window;
    f.ReceiveEnableCheckBox->setChecked(true);
    f.PageControl->setCurrentIndex(PacketsPage);
    const QString dumpPath = dir.filePath(QStringLiteral("log.csv"));
    window.Dialogs.SaveAnswer = dumpPath;

    // Notes when the window shows the rover, also while it is inside a tick.
    std::vector<Clock::time_point> found;
    bool wasShowing = false;
    int memoLines = 0;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (ShowsTheRover(f) && !wasShowing) {
            found.push_back(Clock::now());
        }
        wasShowing = ShowsTheRover(f);
        memoLines = std::max(memoLines, f.Memo->LineCount());
    });
    watch.start();

    ASSERT_TRUE(WaitUntil([&] { return ShowsTheRover(f); }, 30s));
    QTest::mouseClick(f.AcquisitionStartBtn, Qt::LeftButton);

    std::vector<int> pageOf = {PacketsPage};
    std::vector<TMemory> memory;
    size_t expectedTotal = 0, foundTotal = 0, controlConnectionsFed = 0;
    size_t consumedTotal = 0, writtenTotal = 0;
    Clock::duration slowestReturn{};
    for (int connection = 0; connection < HangUps; ++connection) {
        SCOPED_TRACE("connection " + std::to_string(connection));
        ASSERT_TRUE(WaitUntil([&] { return !f.Supervisor.PortOpen(); }, 20s))
            << "the hang-up is noticed";
        // The line is down: this connection's log is complete, the next one not yet begun.
        if (pageOf[connection] == PacketsPage) {
            QTest::mouseClick(f.DumpBtn, Qt::LeftButton);
            const std::vector<TLineRecord::TByte> line = record.Take(connection);
            const TDumpedLog log = ReadDump(dumpPath);
            // The window took the rover's bytes in order with none skipped, up to where the
            // line dropped (what the terminal still held then went with it).
            const auto taken = Locate(log.Consumed, line);
            ASSERT_TRUE(taken) << "the consumed bytes are not a stretch of what was written";
            EXPECT_EQ(taken->first, 0u) << "bytes lost before the first one the window took";
            consumedTotal += taken->second - taken->first;
            writtenTotal += line.size();
            const std::vector<Packet> expected = CleanPackets(line, taken->first, taken->second);
            const size_t inOrder = FoundInOrder(expected, log.Good);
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
        // The first sighting since the return; the watch may not have run yet.
        const auto seen = std::find_if(found.begin(), found.end(),
                                       [&](Clock::time_point at) { return at >= *returned; });
        const auto took = (seen != found.end() ? *seen : Clock::now()) - *returned;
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
    std::printf(
        "soak: slowest return found after %lld ms; %zu of %zu bytes written taken before "
        "the hang-ups; %zu clean packets checked\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(slowestReturn).count()),
        consumedTotal, writtenTotal, expectedTotal);
    std::printf("soak: heap %zu -> %zu bytes, resident %zu -> %zu bytes (connections 4 to %zu)\n",
                settled.Heap, last.Heap, settled.Resident, last.Resident, memory.size() - 1);
    if (last.Heap > 0) {
        EXPECT_LT(last.Heap, settled.Heap + 2 * 1024 * 1024);
    }
    rover.Stop();
}
