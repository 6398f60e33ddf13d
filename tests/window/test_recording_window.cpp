// Recording and replay in the window: the File menu's recording items, and a recorded session
// played in place of the rover.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "sim/RoverHost.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"

namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as empty, so a recording that was never made fails the
// content checks below.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Offers the window just the simulated rover's port, so that detection cannot settle on another
// device of the machine.
TFormOptions WithPort(const std::string& port) {
    TFormOptions options;
    options.Ports = {QString::fromStdString(port)};
    return options;
}

TEST(RecordingMenu, RecordsTheSessionAndTheTelemetryUntilStopped) {
    QTemporaryDir dir;
    TRoverHost rover;
    std::string error;
    ASSERT_TRUE(rover.Start(&error)) << error;
    TWindowUnderTest window(WithPort(rover.PortName()));
    TFormProbe& f = *window;
    EXPECT_FALSE(f.FileStopRecording->isEnabled());
    EXPECT_FALSE(f.FileStopTelemetry->isEnabled());

    // The answer to the save dialog must be set before each trigger, and changed in between, or
    // both recordings would get the same path. Both start before events are pumped for detection,
    // so that the greeting is in the session file.
    window.Dialogs.SaveAnswer = dir.filePath(QStringLiteral("run.session"));
    f.FileRecordSession->trigger();
    window.Dialogs.SaveAnswer = dir.filePath(QStringLiteral("run.csv"));
    f.FileRecordTelemetry->trigger();
    EXPECT_EQ(window.Dialogs.SaveTitles,
              QStringList({QStringLiteral("Record Session"), QStringLiteral("Record Telemetry")}));
    EXPECT_TRUE(f.FileStopRecording->isEnabled());
    EXPECT_TRUE(f.FileStopTelemetry->isEnabled());

    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s));
    f.AcquisitionStartBtn->click();
    // Waiting for more than 50 memo lines lets enough telemetry come in for the row count checked
    // at the end.
    ASSERT_TRUE(WaitUntil([&] { return f.Memo->LineCount() > 50; }, 20s));
    // Both recordings are stopped before the files are read, while the window is still open, so
    // their contents must be complete at the stop and not only when the window closes.
    f.FileStopRecording->trigger();
    f.FileStopTelemetry->trigger();
    EXPECT_FALSE(f.FileStopRecording->isEnabled());
    EXPECT_FALSE(f.FileStopTelemetry->isEnabled());

    const QByteArray session = Contents(dir.filePath(QStringLiteral("run.session")));
    EXPECT_TRUE(session.startsWith("# dorvik session 1\n"));
    // The varying time stamp is left out of the match. The last 04 is the checksum, the exclusive
    // or of the four bytes before it.
    EXPECT_TRUE(session.contains(" tx 04 00 00 00 04\n")) << "the greeting went out";
    EXPECT_TRUE(session.contains(" rx ")) << "the rover's answers came in";
    const QByteArray telemetry = Contents(dir.filePath(QStringLiteral("run.csv")));
    EXPECT_TRUE(telemetry.startsWith("time_s,ref_velocity,velocity,"));
    // The header line counts too, so more than 20 newlines mean at least 20 rows of data.
    EXPECT_GT(telemetry.count('\n'), 20);
    EXPECT_TRUE(window.Dialogs.Messages.empty());
}

TEST(RecordingMenu, AFileThatCannotBeWrittenIsReportedAndNothingRecords) {
    QTemporaryDir dir;
    TWindowUnderTest window;
    // The directory "missing" is never created, so the file cannot be opened for writing.
    window.Dialogs.SaveAnswer = dir.filePath(QStringLiteral("missing/run.session"));
    window->FileRecordSession->trigger();
    ASSERT_EQ(window.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(window.Dialogs.Messages[0].Title, "Error");
    EXPECT_TRUE(window.Dialogs.Messages[0].Text.startsWith("Cannot record the session in"))
        << window.Dialogs.Messages[0].Text.toStdString();
    EXPECT_FALSE(window->FileStopRecording->isEnabled());
}

TEST(Replay, ASessionPlaysIntoTheWindowAndItsEndIsTheLinkLost) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rover.session"));
    {
        // The inner block closes the file, and so flushes it, before the window opens it for
        // replay. Every packet in it needs a valid checksum: in 09 7a 05 00 76, 09 ^ 7a is 73, and
        // 73 ^ 05 is 76.
        QFile session(path);
        ASSERT_TRUE(session.open(QIODevice::WriteOnly));
        // The rover answers the greeting, reports its version and its name, and is gone.
        session.write(
            "# dorvik session 1\n"
            "0.010000 tx 04 00 00 00 04\n"
            "0.050000 rx 09 76 01 04 7a\n"
            "0.100000 rx 09 7a 05 00 76\n"
            "0.300000 rx 09 76 01 04 7a\n"
            "0.400000 rx 0a 01 00 00 0b\n");
    }
    TFormOptions options;
    options.ReplayFile = path;
    options.Speed = 2;
    TWindowUnderTest window(options);
    TFormProbe& f = *window;
    // The first answer only answers the greeting; the replies after it are handled.
    ASSERT_TRUE(WaitUntil([&] { return f.VersionEdit->text() == "1.4"; }, 20s));
    // The name can be checked without another wait: its packet comes before the second version
    // packet, the one that sets the "1.4" just awaited from the bytes 01 04.
    EXPECT_EQ(f.RoverName->text(), "D   rvik: Ilvo");
    EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: " + path);
    EXPECT_EQ(f.StatusPanels[1]->text(), "Comms status: Replaying rover.session");
    ASSERT_TRUE(
        WaitUntil([&] { return f.StatusPanels[1]->text() == "Comms status: Replay ended"; }, 20s));
    // The end of the file counts as a lost link, so the port and the name go back to what a window
    // still looking for a rover shows.
    EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: Auto");
    EXPECT_EQ(f.RoverName->text(), "D   rvik: Detecting");
    EXPECT_TRUE(f.StatusPanels[1]->toolTip().contains("went nowhere"))
        << f.StatusPanels[1]->toolTip().toStdString();
}

}  // namespace
