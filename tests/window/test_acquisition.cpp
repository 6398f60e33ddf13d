// Acquisition: the packet-mode switch, the acquiring look, and the CSV file read back from
// disk byte for byte.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/widgets/FramePacer.h"
#include "app/widgets/RadioGroup.h"
#include "graph/MyGraph.h"
#include "sim/RoverHost.h"
#include "support/RoverLink.h"

namespace {

using Form = TFormProbe;
using Packets = std::vector<Packet>;

// The file is opened without text translation, so CR LF pairs reach the comparison as they are on
// disk. A failed open fails the test but still returns an empty array.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Start and Stop take each other's place, and saving is blocked while acquiring. isHidden reads
// the button's own state, so the check holds whether or not its tab is showing.
void ExpectAcquiring(Form& f, bool acquiring) {
    EXPECT_EQ(f.Rover.SynchronousMode(), acquiring);
    EXPECT_EQ(f.AcquisitionStartBtn->isHidden(), acquiring);
    EXPECT_EQ(f.AcquisitionStopBtn->isHidden(), !acquiring);
    EXPECT_EQ(f.SaveAcquisitionBtn->isEnabled(), !acquiring);
}

struct TAcquisition : ::testing::Test {
    TRoverLink Link{true};
    // F refers into the window that Link owns, so Link has to be declared before it.
    Form& F = Link.Form();
    QTemporaryDir Dir;
};

TEST(AcquisitionLook, StartWithThePortClosedStillSwitchesAndQueuesThePacket) {
    TWindowUnderTest window;
    Form& f = *window;
    // With the timer stopped, none of its ticks can run between the two TxLength readings.
    f.ReceiveTimer->stop();
    // The queue may already hold packets, so the test measures growth: one packet is five bytes,
    // the command, three parameters and the checksum.
    const uint32_t queued = f.Link.Transmit().TxLength;
    QTest::mouseClick(f.AcquisitionStartBtn, Qt::LeftButton);
    ExpectAcquiring(f, true);
    EXPECT_EQ(f.Link.Transmit().TxLength, queued + 5);  // nothing written: the port is closed
    QTest::mouseClick(f.AcquisitionStopBtn, Qt::LeftButton);
    ExpectAcquiring(f, false);
}

TEST_F(TAcquisition, StartAndStopSwitchThePacketModeWithAnAcknowledgeRequest) {
    QTest::mouseClick(F.AcquisitionStartBtn, Qt::LeftButton);
    // The list must hold this one packet, and the check after Stop again expects one, so each call
    // to Sent covers what was sent since the call before.
    EXPECT_EQ(Link.Sent(), Packets{P(0x8A, 2, 1, 0)});
    // The checksum is the exclusive or of the other four bytes: 8A ^ 02 = 88, 88 ^ 01 = 89, and
    // the last zero changes nothing.
    EXPECT_EQ(Packet::Make(0x8A, 2, 1, 0).Checksum, 0x89);
    ExpectAcquiring(F, true);
    QTest::mouseClick(F.AcquisitionStopBtn, Qt::LeftButton);
    EXPECT_EQ(Link.Sent(), Packets{P(0x8A, 2, 0, 0)});
    ExpectAcquiring(F, false);
}

TEST_F(TAcquisition, SaveWritesTheMemoByteForByteWithCrLfAndNoMark) {
    // The last line has no line feed, and the accented letter tells the encodings apart: one byte
    // E9 in Latin-1, two bytes C3 A9 in UTF-8.
    F.AcquireMemo->setPlainText(QString::fromUtf8("0,0\n12,3\n25,9\nnote: caf\u00e9"));
    Link.Window.Dialogs.SaveAnswer = Dir.filePath("run.csv");
    // A name already in the dialog must not decide the target; the file is expected under the
    // dialog's answer.
    F.SaveDialog.FileName = "stale.csv";
    QTest::mouseClick(F.SaveAcquisitionBtn, Qt::LeftButton);
    EXPECT_EQ(Link.Window.Dialogs.SaveTitles, QStringList{"Save As"});
    EXPECT_EQ(ReadFile(Dir.filePath("run.csv")), "0,0\r\n12,3\r\n25,9\r\nnote: caf\xe9");
    EXPECT_TRUE(Link.Window.Dialogs.Messages.empty());
}

// Typing into the memo scrambled the text: every frame after a key set the box's text afresh
// from the memo, so the cursor jumped to the start (a second Backspace did nothing), and the
// saved file added a CR LF after the typed line. What the operator types is saved as typed.
TEST_F(TAcquisition, TextTypedIntoTheMemoBetweenFramesIsSavedAsTyped) {
    F.TriggerRadioGroup->SetItemIndex(1);
    F.AcquisitionControls.AcquisitionStartBtnClick();
    // Each turn gives one memo line. The first packet carries i in its low byte and the second in
    // its high byte, so i = 2 gives "2,512".
    for (int i = 0; i < 3; ++i) {
        Link.Receive(P(0x10, 0, i, 0), TStationPage::Control);
        Link.Receive(P(0x10, 1, 0, i), TStationPage::Control);
    }
    F.AcquisitionControls.AcquisitionStopBtnClick();
    TFramePacer* pacer = TFramePacer::Of(F.AcquireMemo);
    int frames = 0;
    QObject::connect(pacer, &TFramePacer::FrameDue, [&] { ++frames; });
    // A frame after each key, as anything else changing in the window brings one.
    const auto frame = [&] {
        // The count is taken before the request, so a frame that comes at once is counted too.
        const int before = frames;
        pacer->RequestFrame();
        ASSERT_TRUE(WaitUntil([&] { return frames > before; }));
    };
    const auto type = [&](const QString& text) {
        for (const QChar c : text) {
            QTest::keyClicks(F.AcquireMemo, QString(c));
            frame();
        }
    };
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(F.AcquireMemo, key);
        frame();
    };
    F.AcquireMemo->setFocus();
    // The captured text ends with a line feed, so the cursor lands on an empty fourth line and the
    // typing starts there.
    QTest::keyClick(F.AcquireMemo, Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral("note x y"));
    // Three Backspaces turn "note x y" into "note ", and the z makes it "note z". Had a frame
    // moved the cursor to the start, the later keys would have had nothing to delete.
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    type(QStringLiteral("z"));
    press(Qt::Key_Home);
    type(QStringLiteral(">"));
    EXPECT_EQ(F.AcquireMemo->toPlainText(), "0,0\n1,256\n2,512\n>note z");

    Link.Window.Dialogs.SaveAnswer = Dir.filePath("typed.csv");
    QTest::mouseClick(F.SaveAcquisitionBtn, Qt::LeftButton);
    EXPECT_EQ(ReadFile(Dir.filePath("typed.csv")), "0,0\r\n1,256\r\n2,512\r\n>note z");
}

TEST_F(TAcquisition, SavingAnEmptyMemoWritesAnEmptyFile) {
    Link.Window.Dialogs.SaveAnswer = Dir.filePath("empty.csv");
    F.AcquisitionControls.SaveAcquisitionBtnClick();
    // Existence is asserted first, because ReadFile also returns empty bytes for a file it cannot
    // open.
    ASSERT_TRUE(QFile::exists(Dir.filePath("empty.csv")));
    EXPECT_EQ(ReadFile(Dir.filePath("empty.csv")), "");
}

TEST_F(TAcquisition, CancellingTheDialogWritesNothing) {
    F.AcquireMemo->setPlainText("1,2");
    // No SaveAnswer is set, which stands for a cancelled dialog. The one recorded title shows that
    // the dialog was really asked.
    F.AcquisitionControls.SaveAcquisitionBtnClick();
    EXPECT_EQ(Link.Window.Dialogs.SaveTitles.size(), 1);
    EXPECT_TRUE(QDir(Dir.path()).isEmpty());
    EXPECT_TRUE(Link.Window.Dialogs.Messages.empty());
}

TEST_F(TAcquisition, AnUnwritableTargetGivesAnErrorWithTheReasonAndLeavesNothingBehind) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir("taken.csv"));  // a folder where the file should go
    // Two ways to fail: a folder already has the file's name, or the parent folder does not exist.
    const QString targets[] = {Dir.filePath("taken.csv"), Dir.filePath("missing/run.csv")};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        // Messages from the first target would otherwise spoil the count of one for the second.
        Link.Window.Dialogs.Messages.clear();
        F.AcquireMemo->setPlainText("1,2\n3,4");
        Link.Window.Dialogs.SaveAnswer = target;
        F.AcquisitionControls.SaveAcquisitionBtnClick();
        ASSERT_EQ(Link.Window.Dialogs.Messages.size(), 1u);
        const auto& message = Link.Window.Dialogs.Messages.front();
        EXPECT_EQ(message.Title, "Error");
        EXPECT_TRUE(message.Text.contains(QDir::toNativeSeparators(target)))
            << message.Text.toStdString();
        // The path alone must not pass for an explanation, so the text has to be more than 25
        // characters longer than it.
        EXPECT_GT(message.Text.size(), QDir::toNativeSeparators(target).size() + 25)
            << "no reason given: " << message.Text.toStdString();
        EXPECT_EQ(F.Memo->Text(), "1,2\n3,4");
        // Hidden entries are listed too, so a leftover temporary file with a leading dot would
        // show, as would a newly created "missing" folder.
        EXPECT_EQ(
            QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"taken.csv"});
        EXPECT_TRUE(QDir(Dir.filePath("taken.csv")).isEmpty());
    }
}

TEST_F(TAcquisition, ARollCaptureAtSixtyThreePointsKeepsTheLastSixtyThreePairsOldestFirst) {
    F.TriggerRadioGroup->SetItemIndex(1);
    ChooseItem(F.VelocityXScaleComboBox, 0);
    EXPECT_EQ(F.Memo->Text(), "");
    F.AcquisitionControls.AcquisitionStartBtnClick();
    // A hundred pairs go into 63 places, so pairs 0 to 36 drop out. The first one kept is 37,9472
    // (37 * 256) and the last is 99,25344 (99 * 256).
    for (int i = 0; i < 100; ++i) {
        Link.Receive(P(0x10, 0, i, 0), TStationPage::Control);
        Link.Receive(P(0x10, 1, 0, i), TStationPage::Control);  // 256 * i
    }
    const QStringList lines = F.Memo->Text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 63);
    EXPECT_EQ(lines.front(), "37,9472");
    EXPECT_EQ(lines.back(), "99,25344");

    F.AcquisitionControls.AcquisitionStopBtnClick();
    Link.Window.Dialogs.SaveAnswer = Dir.filePath("roll.csv");
    F.AcquisitionControls.SaveAcquisitionBtnClick();
    const QByteArray file = ReadFile(Dir.filePath("roll.csv"));
    // As many line ends as lines: the captured text ends with a line feed, and the file keeps it
    // as CR LF.
    EXPECT_EQ(file.count("\r\n"), 63);
    EXPECT_TRUE(file.startsWith("37,9472\r\n"));
    EXPECT_TRUE(file.endsWith("\r\n99,25344\r\n"));
}

TEST(AcquisitionWithTheSimulatedRover, BothGraphsMoveAndTheSavedFileHoldsIntegerPairs) {
    TRoverHost rover;
    std::string error;
    if (!rover.Start(&error)) {
        // A machine where the simulated rover cannot start skips the test instead of failing it.
        GTEST_SKIP() << "no simulated rover: " << error;
    }
    TFormOptions options;
    options.Ports = {QString::fromStdString(rover.PortName())};
    TWindowUnderTest window(options);
    Form& f = *window;
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }));
    f.PageControl->setCurrentIndex(0);
    f.TriggerRadioGroup->SetItemIndex(1);
    // The indexes are noted before Start, so that movement in both graphs can be told from where
    // they already stood.
    const int velocityIndex = f.VelocityGraph->WriteIndex;
    const int positionIndex = f.PositionGraph->WriteIndex;

    QTest::mouseClick(f.AcquisitionStartBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return f.VelocityGraph->WriteIndex != velocityIndex &&
               f.PositionGraph->WriteIndex != positionIndex && f.Memo->Text().count('\n') >= 20;
    }));
    QTest::mouseClick(f.AcquisitionStopBtn, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return f.StatusPanels[2]->text() == "Packet mode: Asynchronous"; }));

    QTemporaryDir dir;
    window.Dialogs.SaveAnswer = dir.filePath("sim.csv");
    QTest::mouseClick(f.SaveAcquisitionBtn, Qt::LeftButton);
    const QByteArray file = ReadFile(dir.filePath("sim.csv"));
    // This must hold before removeLast below, which would otherwise drop a real line instead of
    // the empty part after the final CR LF.
    ASSERT_TRUE(file.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last line's CR LF
    EXPECT_GE(lines.size(), 20);
    // The anchors make the whole line count: two integers with optional minus signs, no spaces and
    // no decimals.
    const QRegularExpression pair(QStringLiteral("^-?\\d+,-?\\d+$"));
    for (const QString& line : lines) {
        EXPECT_TRUE(pair.match(line).hasMatch()) << line.toStdString();
    }
}

}  // namespace
