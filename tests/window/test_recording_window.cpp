// Recording and replay in the window: the File menu's recording items, and a recorded session
// played in place of the rover.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/widgets/RadioGroup.h"
#include "sim/RoverHost.h"
#include "support/PacketBytes.h"
#include "support/Pty.h"
#include "support/SessionText.h"
#include "support/WindowFixture.h"

namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as empty, so a recording that was never written fails the
// caller's content checks instead of stopping the run here.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file name is fixed, so a second call with the same directory overwrites the first session.
// The local QFile closes on return, which flushes the text before a window opens the path. EXPECT
// is used because ASSERT cannot return from a function that gives back a value.
QString WriteSession(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("rover.session"));
    QFile session(path);
    EXPECT_TRUE(session.open(QIODevice::WriteOnly));
    session.write(text);
    return path;
}

// The rover reports synchronous packets at 0.9 s, then sends `pairs` velocity samples
// (reference and actual) from 1 s on, one pair each 2 ms.
QByteArray VelocityTelemetry(int pairs) {
    // This packet stands before the first sample, and each later time is at or after the one above
    // it, so the lines play in file order.
    QByteArray lines = ReadLine(0.9, P(0x0a, 1, 1, 0));
    for (int i = 0; i < pairs; ++i) {
        // Both packets of a pair share one time: with 300 pairs the last, i = 299, stands at 1.598
        // s.
        const double at = 1.0 + 0.002 * i;
        // The value is one byte and wraps: i = 255 gives 0xFF for the reference and 0x00 for the
        // actual. The actual runs one ahead, so the two never carry the same value in a pair.
        for (const Packet& p : {P(0x10, 0, i & 0xFF, 0), P(0x10, 1, (i + 1) & 0xFF, 0)}) {
            lines += ReadLine(at, p);
        }
    }
    return lines;
}

// Waits until the link's search has tried the ended replay `times` more times.
bool SearchedAgain(TFormProbe& f, int times) {
    int tries = 0;
    const QMetaObject::Connection counting =
        QObject::connect(f.ComPort, &TDevicePort::StatusShown, [&tries] { ++tries; });
    const bool searched = WaitUntil([&] { return tries >= times; }, 20s);
    // The lambda holds a reference to the local count, so the connection must go before this
    // function returns; a later signal would otherwise write to a dead variable.
    QObject::disconnect(counting);
    return searched;
}

TFormOptions Replaying(const QString& path, double speed) {
    TFormOptions options;
    options.ReplayFile = path;
    options.Speed = speed;
    return options;
}

// The list holds this one port, so the window is given the test's own rover and no other device to
// look for.
TFormOptions WithPort(const std::string& port) {
    TFormOptions options;
    options.Ports = {QString::fromStdString(port)};
    return options;
}

// The directory, the rover and the window are declared in that order so that they are destroyed in
// reverse: the window goes before the port it talks to and the folder it records into.
TEST(RecordingMenu, RecordsTheSessionAndTheTelemetryUntilStopped) {
    QTemporaryDir dir;
    TRoverHost rover;
    std::string error;
    ASSERT_TRUE(rover.Start(&error)) << error;
    TWindowUnderTest window(WithPort(rover.PortName()));
    TFormProbe& f = *window;
    EXPECT_FALSE(f.FileStopRecording->isEnabled());
    EXPECT_FALSE(f.FileStopTelemetry->isEnabled());

    // The one SaveAnswer serves both save dialogs, so it has to be set again before the second
    // item is triggered.
    window.Dialogs.SaveAnswer = dir.filePath(QStringLiteral("run.session"));
    f.FileRecordSession->trigger();
    window.Dialogs.SaveAnswer = dir.filePath(QStringLiteral("run.csv"));
    f.FileRecordTelemetry->trigger();
    EXPECT_EQ(window.Dialogs.SaveTitles,
              QStringList({QStringLiteral("Record Session"), QStringLiteral("Record Telemetry")}));
    EXPECT_TRUE(f.FileStopRecording->isEnabled());
    EXPECT_TRUE(f.FileStopTelemetry->isEnabled());

    // Both recordings are started before this wait, because the session file is later expected to
    // hold the greeting that leads to the detection.
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s));
    f.AcquisitionStartBtn->click();
    ASSERT_TRUE(WaitUntil([&] { return f.Memo->LineCount() > 50; }, 20s));
    f.FileStopRecording->trigger();
    f.FileStopTelemetry->trigger();
    EXPECT_FALSE(f.FileStopRecording->isEnabled());
    EXPECT_FALSE(f.FileStopTelemetry->isEnabled());

    const QByteArray session = Contents(dir.filePath(QStringLiteral("run.session")));
    EXPECT_TRUE(session.startsWith("# dorvik session 1\n"));
    EXPECT_TRUE(session.contains(" tx 04 00 00 00 04\n")) << "the greeting went out";
    EXPECT_TRUE(session.contains(" rx ")) << "the rover's answers came in";
    const QByteArray telemetry = Contents(dir.filePath(QStringLiteral("run.csv")));
    EXPECT_TRUE(telemetry.startsWith("time_s,ref_velocity,velocity,"));
    // The heading line counts as one newline, so more than 20 means at least 20 rows of samples.
    EXPECT_GT(telemetry.count('\n'), 20);
    EXPECT_TRUE(window.Dialogs.Messages.empty());
}

TEST(RecordingMenu, FileMarkWritesAMarkerWithItsNoteIntoTheSessionWhileItRecords) {
    QTemporaryDir dir;
    TWindowUnderTest window;
    TFormProbe& f = *window;
    EXPECT_FALSE(f.FileMark->isEnabled());
    EXPECT_EQ(f.FileMark->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    window.Dialogs.SaveAnswer = dir.filePath(QStringLiteral("run.session"));
    f.FileRecordSession->trigger();
    ASSERT_TRUE(f.FileMark->isEnabled());
    // A marker takes one line of the session file, so the line break in the note is expected back
    // as a space.
    window.Dialogs.TextAnswer = QStringLiteral("step at 42\nnext");
    f.FileMark->trigger();
    // An empty QString is still an answer, a marker without a note; only the reset optional below
    // stands for a cancelled dialog.
    window.Dialogs.TextAnswer = QString();
    f.FileMark->trigger();
    window.Dialogs.TextAnswer.reset();  // cancelled: no marker
    f.FileMark->trigger();
    // The cancelled dialog was asked too, hence three questions but two markers at the end.
    ASSERT_EQ(window.Dialogs.Asked.size(), 3u);
    EXPECT_EQ(window.Dialogs.Asked[0].Title, "Mark");
    f.FileStopRecording->trigger();
    EXPECT_FALSE(f.FileMark->isEnabled());
    const QList<QByteArray> lines =
        Contents(dir.filePath(QStringLiteral("run.session"))).split('\n');
    QList<QByteArray> markers;
    for (const QByteArray& line : lines) {
        if (line.startsWith("# mark ")) {
            // The prefix "# mark " is 7 characters long. From a line such as "# mark 0.5 a b" this
            // leaves "0.5 a b"; the first space is at 3, and the note is everything from 4 on, its
            // own spaces included.
            const QByteArray rest = line.mid(7);  // the time, then the note if any
            const qsizetype space = rest.indexOf(' ');
            markers << (space < 0 ? QByteArray() : rest.mid(space + 1));
        }
    }
    EXPECT_EQ(markers, (QList<QByteArray>{"step at 42 next", ""}));
}

// QTemporaryDir creates only the directory itself, so the path through "missing" has no parent
// folder and cannot be opened, whatever rights the test runs with.
TEST(RecordingMenu, AFileThatCannotBeWrittenIsReportedAndNothingRecords) {
    QTemporaryDir dir;
    TWindowUnderTest window;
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
        // The inner block closes the file, so the whole session is on disk before the window opens
        // it.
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
    // The name stands at 0.1 s and the version that was waited for at 0.3 s, so the name has been
    // handled by now. One more line follows at 0.4 s, which leaves the status panel below still
    // showing the replay.
    EXPECT_EQ(f.RoverName->text(), "D   rvik: Ilvo");
    EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: " + path);
    EXPECT_EQ(f.StatusPanels[1]->text(), "Comms status: Replaying rover.session");
    ASSERT_TRUE(
        WaitUntil([&] { return f.StatusPanels[1]->text() == "Comms status: Replay ended"; }, 20s));
    EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: Auto");
    EXPECT_EQ(f.RoverName->text(), "D   rvik: Ilvo") << "the end keeps what the replay showed";
    EXPECT_TRUE(f.StatusPanels[1]->toolTip().contains("went nowhere"))
        << f.StatusPanels[1]->toolTip().toStdString();
}

// A replay stopped by a bad line used to say "Replay ended" as a whole file does, with the
// line's number on standard error only.
TEST(Replay, AReplayStoppedByABadLineSaysWhereAndWhyInTheStatusAndItsTooltip) {
    QTemporaryDir dir;
    const QString path = WriteSession(
        dir, QByteArray(GreetedRover) + "0.500000 rx 0a 01 00 00 0b\n0.600000 rx 1g\n");
    TWindowUnderTest window(Replaying(path, 2));
    TFormProbe& f = *window;
    ASSERT_TRUE(WaitUntil([&] { return f.VersionEdit->text() == "1.4"; }, 20s));
    ASSERT_TRUE(WaitUntil(
        [&] { return f.StatusPanels[1]->text() == "Comms status: Replay stopped at line 8"; }, 20s))
        << f.StatusPanels[1]->text().toStdString();
    const QString tip = f.StatusPanels[1]->toolTip();
    // The byte is bad because "g" is no hexadecimal digit. The tooltip must quote the path, the
    // line and the offending text.
    EXPECT_TRUE(tip.contains(u'"' + path + "\": line 8: bad byte \"1g\"")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("nothing after it was played")) << tip.toStdString();
    // The link's search goes on trying the ended replay, and says the same each time.
    ASSERT_TRUE(SearchedAgain(f, 3));
    EXPECT_EQ(f.StatusPanels[1]->text(), "Comms status: Replay stopped at line 8");
    EXPECT_NE(f.RoverName->text(), "D   rvik: Detecting");
    EXPECT_TRUE(f.PageControl->isVisible());
}

// The end of a replay used to clear the memo as a lost link does, so the last capture of a
// replay could not be saved.
TEST(Replay, TheEndOfAReplayKeepsTheMemoToBeReadAndSaved) {
    QTemporaryDir dir;
    // The samples run from 1 s to 1.598 s, and acquisition must be started early enough in that
    // span to leave more than 100 memo lines.
    const QString path = WriteSession(dir, QByteArray(GreetedRover) + VelocityTelemetry(300));
    TWindowUnderTest window(Replaying(path, 1));
    TFormProbe& f = *window;
    ASSERT_TRUE(WaitUntil([&] { return f.VersionEdit->text() == "1.4"; }, 20s));
    f.TriggerRadioGroup->SetItemIndex(1);  // roll: every sample writes the memo
    f.AcquisitionStartBtn->click();
    ASSERT_TRUE(
        WaitUntil([&] { return f.StatusPanels[1]->text() == "Comms status: Replay ended"; }, 20s));
    ASSERT_GT(f.Memo->LineCount(), 100);
    // The text is taken after the replay has ended and compared after three more tries of the
    // search, so a late clearing of the memo would show as a difference.
    const QString shown = f.Memo->Text();
    ASSERT_TRUE(SearchedAgain(f, 3));
    EXPECT_EQ(f.Memo->Text(), shown);
    EXPECT_TRUE(f.AcquireMemo->isEnabled());
    EXPECT_TRUE(f.SaveAcquisitionBtn->isEnabled());
    // Either disabled or hidden is enough; what must not happen is a start button that can be
    // clicked with no link.
    EXPECT_FALSE(f.AcquisitionStartBtn->isEnabled() && f.AcquisitionStartBtn->isVisible());

    window.Dialogs.SaveAnswer = dir.filePath(QStringLiteral("capture.csv"));
    QTest::mouseClick(f.SaveAcquisitionBtn, Qt::LeftButton);
    const QByteArray saved = Contents(window.Dialogs.SaveAnswer);
    // Each memo line, the last included, ends in one newline in the file.
    EXPECT_EQ(saved.count('\n'), f.Memo->LineCount());
    EXPECT_EQ(saved, f.Acquisition.CsvBytes());
}

}  // namespace
