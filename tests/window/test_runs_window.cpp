// Runs in the window: a recorded session of the simulated rover replayed into the window makes
// the same runs, with the same figures, as `--runs` finds in it without a window.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "app/widgets/RadioGroup.h"
#include "sim/RoverHost.h"
#include "station/Headless.h"
#include "support/CapturedStderr.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"
#include "tuning/RunsCsv.h"

namespace {

using namespace std::chrono_literals;

QStringList CsvLines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The rows without their first column (the time of the step).
QStringList WithoutTimes(const QStringList& rows) {
    QStringList rest;
    for (const QString& row : rows) {
        rest << row.section(',', 1);
    }
    return rest;
}

TEST(RunsOfASession, TheReplayWithoutAWindowFindsTheStepsAndFiguresTheWindowCaptures) {
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("rover.session"));
    {
        // Position control, the motors on: the reference steps +-2000 once a second.
        TRoverHostOptions host;
        host.Rover.MotorsOn = true;
        TRoverHost rover(host);
        std::string error;
        ASSERT_TRUE(rover.Start(&error)) << error;
        TCapturedStderr quiet;
        TRunOptions live;
        live.Ports = {QString::fromStdString(rover.PortName())};
        live.SessionFile = session;
        live.Seconds = 5;
        ASSERT_EQ(RunHeadless(live), 0);
    }

    TRunOptions replay;
    replay.ReplayFile = session;
    replay.RunsFile = dir.filePath(QStringLiteral("steps.csv"));
    TCapturedStderr said;
    ASSERT_EQ(RunHeadless(replay), 0);
    const QStringList rows = CsvLines(replay.RunsFile);
    ASSERT_GE(rows.size(), 3) << "a header and two rising steps at least";
    EXPECT_EQ(rows[0] + "\r\n", QString::fromStdString(RunFiguresCsvHeader()));
    EXPECT_TRUE(said.Text().contains(QStringLiteral("%1 steps").arg(rows.size() - 1).toUtf8()))
        << said.Text().toStdString();
    double lastStep = 0;
    for (const QString& row : rows.mid(1)) {
        EXPECT_TRUE(row.contains(QStringLiteral(",Position,4000,"))) << row.toStdString();
        const double step = row.section(',', 0, 0).toDouble();
        EXPECT_GT(step, lastStep + 1.9) << "one rising step every two seconds";
        EXPECT_LT(step, 5);
        lastStep = step;
    }

    TFormOptions options;
    options.ReplayFile = session;
    options.Speed = 8;
    TWindowUnderTest window(options);
    TFormProbe& f = *window;
    f.TriggerRadioGroup->SetItemIndex(0);  // Auto
    ASSERT_TRUE(
        WaitUntil([&] { return f.StatusPanels[1]->text() == "Comms status: Replay ended"; }, 20s));
    QStringList captured;
    for (const TRun& run : f.Station.Runs.Runs()) {
        captured << QString::fromStdString(RunFiguresCsvRow(run)).trimmed();
    }
    EXPECT_EQ(WithoutTimes(captured), WithoutTimes(rows.mid(1)));
    ASSERT_FALSE(f.Station.Runs.Runs().empty());
    EXPECT_EQ(f.PositionStepLabel->text().toStdString(),
              StepResponseText(f.Station.Runs.Runs().back().Figures));
}

TEST(RunsOfASession, ASessionWithoutAStepWritesTheHeaderOnlyAndSaysSo) {
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("still.session"));
    {
        QFile file(session);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Position control; the reference stands still.
        file.write(
            "# dorvik session 1\n"
            "0.100000 rx 09 63 03 00 69\n"
            "0.200000 rx 11 00 10 00 01\n"
            "0.200000 rx 11 01 10 00 00\n");
    }
    TRunOptions replay;
    replay.ReplayFile = session;
    replay.RunsFile = dir.filePath(QStringLiteral("steps.csv"));
    TCapturedStderr said;
    ASSERT_EQ(RunHeadless(replay), 0);
    EXPECT_EQ(CsvLines(replay.RunsFile).join("\r\n") + "\r\n",
              QString::fromStdString(RunFiguresCsvHeader()));
    EXPECT_TRUE(said.Text().contains("no reference step")) << said.Text().toStdString();
}

}  // namespace
