// Experiments without a window, against the simulated rover on a pseudo-terminal: a sweep with
// a runaway trial writes its rows and ends with 3 and the rover's own set; SIGTERM mid-trial
// restores it; a bad file is refused before anything is sent.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <mutex>
#include <vector>

#include "sim/RoverHost.h"
#include "station/Headless.h"
#include "station/HeadlessExperiment.h"
#include "support/CapturedStderr.h"
#include "support/ScriptedRover.h"
#include "tuning/RunsFile.h"

namespace {

// The runs go through RunHeadless with a set of options and are judged by what they leave behind:
// the exit code, the text on stderr, the results file and the last b0 read back from the rover.
// The fixture starts a rover host, names its port in the options and watches the packets it
// writes, so a test can see the final coefficient or act when the motors come on. The refusal test
// puts a scripted peer on the port instead, which shows whether anything was sent.
QString Write(const QTemporaryDir& dir, const char* name, const char* text) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

QStringList Lines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Rows end in CR LF. One ended by LF alone would stay joined to the next and upset the row
    // counts; the empty part after the last terminator is dropped.
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

struct HeadlessExperiment : ::testing::Test {
    HeadlessExperiment() {
        TRoverHostOptions host;
        host.OnPacketWritten = [this](const Packet& p, auto) {
            // A read uses the coefficient's number plus 10, so 11 reads number 1, b0. Each
            // read-back overwrites the one before, which leaves the final one after the run.
            if (p.Command == 0x20 && p.Parameter1 == 11) {
                LastB0ReadBack = p.Value();
            }
            if (OnMotorsOn && p.Command == 0x12 && p.Parameter1 == 4 && p.Parameter2 == 3) {
                OnMotorsOn();
            }
        };
        Rover = std::make_unique<TRoverHost>(host);
        std::string error;
        EXPECT_TRUE(Rover->Start(&error)) << error;
        Options.Ports = {QString::fromStdString(Rover->PortName())};
        Options.ResultsFile = Dir.filePath(QStringLiteral("r.csv"));
    }

    QTemporaryDir Dir;
    TRunOptions Options;
    std::function<void()> OnMotorsOn;  // on the rover's thread
    std::atomic<int> LastB0ReadBack{0};
    // Declared last and so destroyed first, while the hook and the atomic that its callback uses
    // still exist.
    std::unique_ptr<TRoverHost> Rover;
};

TEST_F(HeadlessExperiment, ASweepWithARunawayWritesEveryRowAndEndsWithTheRoversOwnSet) {
    Options.ExperimentFile = Write(Dir, "sweep.txt", "mode = position\nb0 = 128, -192, 256\n");
    Options.SavedRunsFile = Dir.filePath(QStringLiteral("trials.runs"));
    TCapturedStderr said;
    EXPECT_EQ(RunHeadless(Options), ExperimentGuardTripped) << said.Text().toStdString();
    const QStringList rows = Lines(Options.ResultsFile);
    ASSERT_EQ(rows.size(), 4) << rows.join('\n').toStdString();
    EXPECT_EQ(
        rows[0],
        "trial,label,b0,step,rise_ms,overshoot_pct,settling_ms,error,itae,readback,guard,note");
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("1,b0=128,128,-4000,"))) << rows[1].toStdString();
    // The runaway has no measurements: the six fields from step to itae are empty. Its readback is
    // still ok, because the set was verified before the position left its band.
    EXPECT_TRUE(
        rows[2].startsWith(QStringLiteral("2,b0=-192,-192,,,,,,,ok,Guard: position left "
                                          "its band 0.")))
        << rows[2].toStdString();
    // The last set that settled is what the guard puts back.
    EXPECT_TRUE(rows[2].endsWith(
        QStringLiteral(" s after the step; restored the set of trial 1 (read back OK),")))
        << rows[2].toStdString();
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("3,b0=256,256,-4000,"))) << rows[3].toStdString();
    EXPECT_TRUE(said.Text().contains("keeping the previous set; restored and read back OK"))
        << said.Text().toStdString();
    // None of the swept values is 192, so this is the rover's own b0, read back after trial 3 had
    // put 256 in its place.
    EXPECT_EQ(LastB0ReadBack, 192);
    // The runs file holds the two trials that captured their step; the runaway has none.
    QFile runs(Options.SavedRunsFile);
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    const TRunsFileRead read = ReadRunsFile(runs.readAll().toStdString());
    ASSERT_EQ(read.Error, "");
    ASSERT_EQ(read.Runs.size(), 2u);
    EXPECT_EQ(read.Runs[0].Label, "trial 1 b0=128");
    EXPECT_EQ(read.Runs[1].Label, "trial 3 b0=256");
    EXPECT_EQ(read.Runs[1].Coefficients[0].Value, 256);
    EXPECT_FALSE(read.Runs[1].Reference.empty());
}

TEST_F(HeadlessExperiment, SigtermMidTrialStopsTheMotorsAndRestoresThePreviousSet) {
    Options.ExperimentFile = Write(Dir, "sweep.txt", "mode = position\nb0 = 320, 256\n");
    // raise delivers the signal to the calling thread, here the rover's, at the moment the motors
    // come on.
    OnMotorsOn = [] { std::raise(SIGTERM); };
    TCapturedStderr said;
    EXPECT_EQ(RunHeadless(Options), ExperimentFailed);
    const QByteArray text = said.Text();
    EXPECT_TRUE(text.contains("stopping: motors off, restoring the previous set")) << text.data();
    EXPECT_TRUE(text.contains("0 of 2 trials ran")) << text.data();  // the first was cut short
    EXPECT_TRUE(text.contains("cancelled; keeping the previous set; restored and read back OK"))
        << text.data();
    EXPECT_EQ(LastB0ReadBack, 192);
    // The trial that was cut short still gets its row: readback ok, guard empty, note cancelled.
    // If the row were absent, value(1) would give an empty string and the comparison would fail.
    EXPECT_EQ(Lines(Options.ResultsFile).value(1),
              QStringLiteral("1,b0=320,320,,,,,,,ok,,cancelled"));
}

TEST(HeadlessExperimentStart, ABadFileIsRefusedNamingItsLineBeforeAnythingIsSent) {
    QTemporaryDir dir;
    TPtyPeer peer;
    TScriptedRover rover(peer);
    TRunOptions options;
    options.Ports = {QString::fromStdString(peer.SlaveName())};
    options.ResultsFile = dir.filePath(QStringLiteral("r.csv"));
    options.ExperimentFile = Write(dir, "bad.txt", "mode = position\nb0 = 1..9 step 0\n");
    TCapturedStderr said;
    EXPECT_EQ(RunHeadless(options), ExperimentFailed);
    EXPECT_TRUE(said.Text().contains("bad.txt\": Line 2: The range's step is zero."))
        << said.Text().toStdString();
    // Gives anything sent time to reach the peer; without it an empty list could mean only that
    // the packets had not arrived yet.
    PumpEventsFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(rover.Packets.empty());
    EXPECT_FALSE(QFile::exists(options.ResultsFile));
}

}  // namespace
