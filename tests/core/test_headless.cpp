// The ground station without a window, against the simulated rover on a pseudo-terminal: the
// telemetry it records is what the rover sent, a recorded session replays into the same
// telemetry, and a run that cannot start says why and fails.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <map>
#include <vector>

#include "protocol/Packet.h"
#include "recording/TelemetryCsv.h"
#include "sim/RoverHost.h"
#include "station/Headless.h"
#include "support/CapturedStderr.h"
#include "support/HeadlessRows.h"
#include "support/MovingRover.h"
#include "support/ScriptedRover.h"

namespace {

struct HeadlessRun : ::testing::Test {
    QString File(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir Dir;
    TMovingRover Rover;
};

TEST_F(HeadlessRun, RecordsTheTelemetryTheRoverSentAndItsReplayGivesTheSame) {
    TCapturedStderr progress;
    TRunOptions live;
    live.Ports = {Rover.PortName()};
    live.SessionFile = File("run.session");
    live.TelemetryFile = File("live.csv");
    live.Seconds = 2.5;
    ASSERT_EQ(RunHeadless(live), 0);
    Rover.Stop();

    const QStringList rows = CsvLines(live.TelemetryFile);
    // About 500 samples a second once the rover is found; a loaded machine may take most of
    // the 2.5 s to find it, so only a fraction is asked for.
    ASSERT_GT(rows.size(), 100);
    EXPECT_EQ(rows[0], QLatin1String(TelemetryCsvHeader.data(), TelemetryCsvHeader.size()));
    const QStringList recorded = WithoutTimes(rows.mid(1));
    const QStringList expected = ExpectedMotionRows(Rover.SentSoFar());
    ASSERT_GE(expected.size(), recorded.size());
    EXPECT_EQ(recorded, expected.mid(0, recorded.size())) << "every sample, in order";
    EXPECT_GT(recorded.filter(QRegularExpression("^-?[1-9]")).size(), 0) << "moving values";
    EXPECT_TRUE(progress.Text().contains("link connected")) << progress.Text().toStdString();

    TRunOptions conversion;
    conversion.ReplayFile = live.SessionFile;
    conversion.TelemetryFile = File("replayed.csv");
    ASSERT_EQ(RunHeadless(conversion), 0);
    const QStringList replayed = CsvLines(conversion.TelemetryFile);
    EXPECT_EQ(WithoutTimes(replayed), WithoutTimes(rows));

    // The two files once started their clocks apart, so every converted time was off the live
    // one by the same 0.2 to 1.8 ms. Started together, a live row is stamped when its packet is
    // handled, just after the session line that brought it, which is the converted time.
    ASSERT_EQ(replayed.size(), rows.size());
    std::vector<double> late;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        late.push_back(rows[i].section(',', 0, 0).toDouble() -
                       replayed[i].section(',', 0, 0).toDouble());
    }
    std::ranges::sort(late);
    EXPECT_GE(late.front(), 0.0) << "no live row before its session line";
    EXPECT_LT(late[late.size() / 2], 0.0005) << "half the rows within half a millisecond";
}

// Ctrl+C used to kill a conversion where it stood, leaving a telemetry file cut anywhere.
TEST(HeadlessConversion, SigintStopsItAndRemovesTheFileItBegan) {
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("long.session"));
    QByteArray text = "# dorvik session 1\n";
    for (int i = 0; i < 300'000; ++i) {  // ten minutes of samples: far longer than the signal
        const auto bytes = Packet::MakeValue(0x10, 1, int16_t(i % 2000)).Bytes();
        text += QByteArray::number(0.002 * i, 'f', 6) + " rx " +
                QByteArray(reinterpret_cast<const char*>(bytes.data()), 5).toHex(' ') + "\n";
    }
    QFile file(session);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    TRunOptions options;
    options.ReplayFile = session;
    options.TelemetryFile = dir.filePath(QStringLiteral("t.csv"));
    TCapturedStderr said;
    QTimer::singleShot(0, [] { std::raise(SIGINT); });  // once the conversion runs
    EXPECT_EQ(RunHeadless(options), 1);
    EXPECT_TRUE(said.Text().contains("stopped at ")) << said.Text().toStdString();
    EXPECT_TRUE(said.Text().contains("t.csv\" removed")) << said.Text().toStdString();
    EXPECT_FALSE(QFile::exists(options.TelemetryFile));
}

TEST(HeadlessStart, ARunThatCannotStartSaysWhyAndFails) {
    QTemporaryDir dir;
    struct TCase {
        const char* What;
        TRunOptions Options;
        const char* Says;
    };
    TRunOptions noPort;
    noPort.Ports = {QStringLiteral("/dev/dorvik-no-such-device")};
    TRunOptions unwritable = noPort;
    unwritable.TelemetryFile = dir.filePath(QStringLiteral("missing/t.csv"));
    TRunOptions replayWithoutCsv;
    replayWithoutCsv.ReplayFile = dir.filePath(QStringLiteral("s.session"));
    TRunOptions unreadable;
    unreadable.ReplayFile = dir.filePath(QStringLiteral("none.session"));
    unreadable.TelemetryFile = dir.filePath(QStringLiteral("t.csv"));
    const TCase cases[] = {
        {"a port that does not open", noPort, "none of the ports named could be opened"},
        {"a file that cannot be written", unwritable, "cannot write"},
        {"a replay with nothing to record", replayWithoutCsv, "needs --record-csv"},
        {"a session that cannot be read", unreadable, "none.session"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TCapturedStderr said;
        EXPECT_EQ(RunHeadless(c.Options), 1);
        EXPECT_TRUE(said.Text().contains(c.Says)) << said.Text().toStdString();
    }
}

}  // namespace

namespace {

TEST(HeadlessUpload, ASetTheRoverReadsBackAsSentEndsWithZero) {
    QTemporaryDir dir;
    TRoverHost rover;
    std::string error;
    ASSERT_TRUE(rover.Start(&error)) << error;
    TRunOptions options;
    options.Ports = {QString::fromStdString(rover.PortName())};
    options.CoefficientFile = WriteCoefficientSet(dir, "good.txt");
    TCapturedStderr said;
    EXPECT_EQ(RunHeadless(options), 0) << said.Text().toStdString();
    EXPECT_TRUE(said.Text().contains("every read-back matches")) << said.Text().toStdString();
}

TEST(HeadlessUpload, TheFirstReadBackThatDiffersIsNamedAndFails) {
    QTemporaryDir dir;
    TPtyPeer peer;
    // Answers the greeting, takes every write, and reads every coefficient back as written but
    // for a1, which it keeps at 7.
    std::map<std::pair<uint8_t, uint8_t>, std::pair<uint8_t, uint8_t>> stored;
    TScriptedRover rover(peer, [&stored](const TBytes& p) -> TBytes {
        if (p == TBytes{0x04, 0, 0, 0, 0x04}) {
            return {0x09, 0x76, 0x01, 0x04, 0x7A};
        }
        const bool controller = p[0] == 0x20 && p[1] >= 1 && p[1] <= 16;
        const bool receiver = p[0] == 0x42 && p[1] != 0x61;
        if (!controller && !receiver) {
            return {};
        }
        const bool read = controller ? p[1] > 10 : (p[1] & 0x80) != 0;
        const uint8_t number = controller ? uint8_t(p[1] - (read ? 10 : 0)) : uint8_t(p[1] & 0x7F);
        if (!read) {
            stored[{p[0], number}] = number == 3 && controller ? std::pair<uint8_t, uint8_t>{7, 0}
                                                               : std::pair{p[2], p[3]};
            return {};
        }
        const auto [low, high] = stored[{p[0], number}];
        return {p[0], p[1], low, high, uint8_t(p[0] ^ p[1] ^ low ^ high)};
    });
    TRunOptions options;
    options.Ports = {peer.PortName()};
    options.CoefficientFile = WriteCoefficientSet(dir, "set.txt");
    TCapturedStderr said;
    EXPECT_EQ(RunHeadless(options), 1);
    EXPECT_TRUE(said.Text().contains("a1 reads back 7, not 2")) << said.Text().toStdString();
}

TEST(HeadlessUpload, ABadSetIsRefusedBeforeAnythingIsSent) {
    QTemporaryDir dir;
    TPtyPeer peer;
    TScriptedRover rover(peer);
    TRunOptions options;
    options.Ports = {peer.PortName()};
    options.CoefficientFile = WriteCoefficientSet(dir, "bad.txt", "65536");
    TCapturedStderr said;
    EXPECT_EQ(RunHeadless(options), 1);
    EXPECT_TRUE(said.Text().contains("Line 2: The b0 coefficient has either:"))
        << said.Text().toStdString();
    PumpEventsFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(rover.Packets.empty());
}

}  // namespace
