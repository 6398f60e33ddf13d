// The ground station without a window, against the simulated rover on a pseudo-terminal: the
// telemetry it records is what the rover sent, a recorded session replays into the same
// telemetry, and a run that cannot start says why and fails.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <mutex>
#include <vector>

#include "protocol/Packet.h"
#include "recording/TelemetryCsv.h"
#include "sim/RoverHost.h"
#include "station/Headless.h"
#include "support/CapturedStderr.h"

namespace {

QStringList Lines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Every row without its time.
QStringList WithoutTimes(const QStringList& rows) {
    QStringList rest;
    for (const QString& row : rows) {
        rest << row.section(',', 1);
    }
    return rest;
}

// The motion rows the rover's packets make: a reference and then its actual value.
QStringList ExpectedMotionRows(const std::vector<Packet>& sent) {
    QStringList rows;
    QString reference[2];
    for (const Packet& p : sent) {
        if ((p.Command != 0x10 && p.Command != 0x11) || p.Parameter1 > 1) {
            continue;
        }
        const int which = p.Command - 0x10;
        if (p.Parameter1 == 0) {
            reference[which] = QString::number(p.Value());
            continue;
        }
        const QString pair = std::exchange(reference[which], {}) + ',' + QString::number(p.Value());
        rows << (which == 0 ? pair + QStringLiteral(",,,,,,,,")
                            : QStringLiteral(",,") + pair + QStringLiteral(",,,,,,"));
    }
    return rows;
}

struct HeadlessRun : ::testing::Test {
    HeadlessRun() {
        TRoverHostOptions host;
        host.Rover.MotorsOn = true;  // the traces move
        host.OnPacketWritten = [this](const Packet& p, auto) {
            const std::lock_guard guard(Lock);
            Sent.push_back(p);
        };
        Rover = std::make_unique<TRoverHost>(host);
        std::string error;
        EXPECT_TRUE(Rover->Start(&error)) << error;
    }
    std::vector<Packet> SentSoFar() {
        const std::lock_guard guard(Lock);
        return Sent;
    }
    QString File(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir Dir;
    std::unique_ptr<TRoverHost> Rover;
    std::mutex Lock;
    std::vector<Packet> Sent;
};

TEST_F(HeadlessRun, RecordsTheTelemetryTheRoverSentAndItsReplayGivesTheSame) {
    TCapturedStderr progress;
    THeadlessOptions live;
    live.Ports = {QString::fromStdString(Rover->PortName())};
    live.SessionFile = File("run.session");
    live.TelemetryFile = File("live.csv");
    live.Seconds = 2.5;
    ASSERT_EQ(RunHeadless(live), 0);
    Rover->Stop();

    const QStringList rows = Lines(live.TelemetryFile);
    ASSERT_GT(rows.size(), 500) << "about 500 samples a second for 2.5 s";
    EXPECT_EQ(rows[0], QLatin1String(TelemetryCsvHeader.data(), TelemetryCsvHeader.size()));
    const QStringList recorded = WithoutTimes(rows.mid(1));
    const QStringList expected = ExpectedMotionRows(SentSoFar());
    ASSERT_GE(expected.size(), recorded.size());
    EXPECT_EQ(recorded, expected.mid(0, recorded.size())) << "every sample, in order";
    EXPECT_GT(recorded.filter(QRegularExpression("^-?[1-9]")).size(), 0) << "moving values";
    EXPECT_TRUE(progress.Text().contains("link connected")) << progress.Text().toStdString();

    THeadlessOptions conversion;
    conversion.ReplayFile = live.SessionFile;
    conversion.TelemetryFile = File("replayed.csv");
    ASSERT_EQ(RunHeadless(conversion), 0);
    EXPECT_EQ(WithoutTimes(Lines(conversion.TelemetryFile)), WithoutTimes(rows));
}

TEST(HeadlessStart, ARunThatCannotStartSaysWhyAndFails) {
    QTemporaryDir dir;
    struct TCase {
        const char* What;
        THeadlessOptions Options;
        const char* Says;
    };
    THeadlessOptions noPort;
    noPort.Ports = {QStringLiteral("/dev/dorvik-no-such-device")};
    THeadlessOptions unwritable = noPort;
    unwritable.TelemetryFile = dir.filePath(QStringLiteral("missing/t.csv"));
    THeadlessOptions replayWithoutCsv;
    replayWithoutCsv.ReplayFile = dir.filePath(QStringLiteral("s.session"));
    THeadlessOptions unreadable;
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
