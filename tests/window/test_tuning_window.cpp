// Tuning aids in the window: coefficient sets saved, loaded, read and restored from the File
// menu; read-backs that differ from an upload; the step-response figures of each capture.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/widgets/RadioGroup.h"
#include "rover/CoefficientSet.h"
#include "support/RoverLink.h"
#include "support/ScriptedRover.h"

namespace {

// The read requests of all nineteen coefficients, in table order.
std::vector<Packet> EveryReadRequest() {
    std::vector<Packet> reads;
    for (const TCoefficientRow& row : CoefficientTable) {
        reads.push_back(P(row.Command, row.ReadNumber, 0, 0));
    }
    return reads;
}

// The upload of all nineteen values: each dialog's writes, then auto mode off.
std::vector<Packet> UploadOf(const TCoefficientValues& values) {
    std::vector<Packet> packets;
    for (TCoefficientDialog dialog : AllCoefficientDialogs) {
        const TCoefficientRun run = CoefficientsOf(dialog);
        for (int i = run.First; i < run.First + run.Count; ++i) {
            const TCoefficientRow& row = CoefficientTable[size_t(i)];
            packets.push_back(Packet::MakeValue(row.Command, row.WriteNumber, values[size_t(i)]));
        }
        packets.push_back(P(0x20, 'a', 0, 0));
    }
    return packets;
}

std::vector<Packet> Then(std::vector<Packet> first, const std::vector<Packet>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct TuningWindow : ::testing::Test {
    QString File(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    void WriteFile(const QString& path, const std::string& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    }
    // The rover reads coefficient `index` back as `value`.
    void ReadBack(int index, int16_t value) {
        const TCoefficientRow& row = CoefficientTable[size_t(index)];
        Link.Receive(Packet::MakeValue(row.Command, row.ReadNumber, value));
    }

    QTemporaryDir Dir;
    TRoverLink Link{true};
    TFormProbe& F = Link.Form();
};

TEST_F(TuningWindow, SaveWritesTheNineteenValuesAsNameValueLines) {
    TCoefficientValues expected{};
    for (int i = 0; i < CoefficientCount; ++i) {
        expected[size_t(i)] = int16_t(i + 1);
    }
    expected[0] = 4660;
    expected[12] = -180;
    for (int i = 0; i < CoefficientCount; ++i) {
        ReadBack(i, expected[size_t(i)]);
    }
    Link.Window.Dialogs.SaveAnswer = File("set.txt");
    F.FileSaveCoefficients->trigger();
    QFile saved(File("set.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_EQ(text.toStdString(), CoefficientSetText(expected));
    EXPECT_TRUE(text.contains("b0 = 4660\r\n"));
    EXPECT_EQ(Link.Window.Dialogs.SaveTitles, QStringList{"Save Coefficients"});
    EXPECT_TRUE(Link.Window.Dialogs.Messages.empty());
}

// A set saved before the rover's values were read once wrote nineteen zeros without a word,
// a file that Load then refused.
TEST_F(TuningWindow, SavingBeforeTheValuesAreReadSaysSoAndOffersToReadThem) {
    ReadBack(0, 4660);
    Link.Window.Dialogs.SaveAnswer = File("set.txt");
    for (const bool read : {false, true}) {
        Link.Window.Dialogs.Messages.clear();
        Link.Window.Dialogs.OfferAnswer = read;
        F.FileSaveCoefficients->trigger();
        ASSERT_EQ(Link.Window.Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Link.Window.Dialogs.Messages[0].Title, "Save Coefficients");
        EXPECT_EQ(Link.Window.Dialogs.Messages[0].Text.toStdString(),
                  "These coefficients have not been read from the rover yet: b1, a1, d0, d1, c1, "
                  "f0, f1, e1, h0, h1, g1, phi, r10, r11, r12, r20, r21, r22.\nRead them, then "
                  "save.");
        EXPECT_EQ(Link.Window.Dialogs.Offers.back(), "Read All Coefficients");
        EXPECT_EQ(Link.Sent(), read ? EveryReadRequest() : std::vector<Packet>{});
    }
    EXPECT_TRUE(Link.Window.Dialogs.SaveTitles.isEmpty());
    EXPECT_FALSE(QFile::exists(File("set.txt")));
}

TEST_F(TuningWindow, ASetThatLoadWouldRefuseIsSavedOnlyWhenTheOperatorSaysSo) {
    for (int i = 0; i < CoefficientCount; ++i) {
        ReadBack(i, 0);  // a zero r0, which Load refuses
    }
    Link.Window.Dialogs.SaveAnswer = File("zeros.txt");
    for (const bool save : {false, true}) {
        Link.Window.Dialogs.Messages.clear();
        Link.Window.Dialogs.OfferAnswer = save;
        F.FileSaveCoefficients->trigger();
        ASSERT_EQ(Link.Window.Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Link.Window.Dialogs.Messages[0].Text.toStdString(),
                  "Load Coefficients will refuse this set as it is:\nLine 15: The r10 "
                  "coefficient is zero.\nSave it all the same?");
        EXPECT_EQ(Link.Window.Dialogs.Offers.back(), "Save");
        EXPECT_EQ(QFile::exists(File("zeros.txt")), save);
    }
}

TEST_F(TuningWindow, LoadUploadsDialogByDialogThenAsksForEveryValue) {
    TCoefficientValues values;
    for (int i = 0; i < CoefficientCount; ++i) {
        values[size_t(i)] = int16_t(i * 100 - 300);
    }
    values[12] = 45;                // the phase shift
    values[13] = values[16] = 256;  // r0 of R1 and R2
    WriteFile(File("set.txt"), CoefficientSetText(values));
    F.AutoModeCheckBox->setChecked(true);
    Link.Sent();
    Link.Window.Dialogs.OpenAnswer = File("set.txt");
    F.FileLoadCoefficients->trigger();
    // Clearing "Auto Mode" as each dialog's OK does sends auto mode off once more.
    EXPECT_EQ(Link.Sent(), Then(Then(UploadOf(values), {P(0x20, 'a', 0, 0)}), EveryReadRequest()));
    EXPECT_FALSE(F.AutoModeCheckBox->isChecked());
    EXPECT_TRUE(Link.Window.Dialogs.Messages.empty());
}

TEST_F(TuningWindow, ABadSetNamesTheLineAndTheRuleAndSendsNothing) {
    WriteFile(File("bad.txt"), "b0 = 1\nb1 = abc\n");
    Link.Window.Dialogs.OpenAnswer = File("bad.txt");
    F.FileLoadCoefficients->trigger();
    ASSERT_EQ(Link.Window.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Link.Window.Dialogs.Messages[0].Title, "Error");
    EXPECT_EQ(Link.Window.Dialogs.Messages[0].Text,
              "Line 2: The b1 coefficient has either:\n- an incorrect format, or\n- is too large.");
    EXPECT_EQ(Link.Sent(), std::vector<Packet>{});
}

// An endless file once grew the program until it aborted: the set is read no further than
// its bound, and its first line is refused.
TEST_F(TuningWindow, AnEndlessSetIsRefusedByItsFirstLineAndSendsNothing) {
    Link.Window.Dialogs.OpenAnswer = QStringLiteral("/dev/zero");
    F.FileLoadCoefficients->trigger();
    ASSERT_EQ(Link.Window.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Link.Window.Dialogs.Messages[0].Text, "Line 1: The line is longer than 256 bytes.");
    EXPECT_EQ(Link.Sent(), std::vector<Packet>{});
}

TEST_F(TuningWindow, ReadAllAsksForTheNineteenValues) {
    F.FileReadAllCoefficients->trigger();
    EXPECT_EQ(Link.Sent(), EveryReadRequest());
}

TEST_F(TuningWindow, RestoreWritesTheRoversFirstReadBacksAndNamesThoseNotRead) {
    ReadBack(0, 11);  // b0, b1 and a1 as the rover first had them
    ReadBack(1, 22);
    ReadBack(2, 33);
    ReadBack(0, 99);  // later read-backs are not the rover's own
    Link.Sent();
    F.FileRestoreRoverValues->trigger();
    EXPECT_EQ(Link.Sent(),
              Then({P(0x20, 1, 11, 0), P(0x20, 2, 22, 0), P(0x20, 3, 33, 0), P(0x20, 'a', 0, 0)},
                   EveryReadRequest()));
    ASSERT_EQ(Link.Window.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Link.Window.Dialogs.Messages[0].Text,
              "Not read from the rover yet, so left alone: d0, d1, c1, f0, f1, e1, h0, h1, g1, "
              "phi, r10, r11, r12, r20, r21, r22.");
}

// A read-back replaced what had been uploaded without a word.
TEST_F(TuningWindow, AReadBackThatDiffersFromTheUploadIsMarkedUntilEdited) {
    F.b0Edit->setText("100");
    QTest::mouseClick(F.GOkBtn, Qt::LeftButton);
    ReadBack(0, 99);
    EXPECT_EQ(F.b0Edit->text(), "99");
    EXPECT_FALSE(F.b0Edit->styleSheet().isEmpty()) << "marked";
    EXPECT_EQ(F.b0Edit->toolTip(), "Sent 100; the rover reads back 99.");
    EXPECT_TRUE(F.b1Edit->styleSheet().isEmpty()) << "b1 read back as sent is not marked";

    QTest::keyClicks(F.b0Edit, "1");
    EXPECT_TRUE(F.b0Edit->styleSheet().isEmpty());
    EXPECT_TRUE(F.b0Edit->toolTip().isEmpty());

    ReadBack(0, 98);  // the rover still does not hold what was sent
    EXPECT_EQ(F.b0Edit->toolTip(), "Sent 100; the rover reads back 98.");
    ReadBack(0, 100);
    EXPECT_TRUE(F.b0Edit->styleSheet().isEmpty());
    EXPECT_TRUE(F.b0Edit->toolTip().isEmpty());
    ReadBack(0, 5);  // read back as sent once: no upload awaits a read-back now
    EXPECT_TRUE(F.b0Edit->styleSheet().isEmpty());
}

// A rover that answers the greeting, keeps what is written and reads b0 back one more and phi
// three less than written.
struct TMisreadingRover {
    TBytes Answer(const TBytes& packet) {
        if (packet == TBytes{0x04, 0, 0, 0, 0x04}) {
            return packet;
        }
        for (size_t i = 0; i < CoefficientTable.size(); ++i) {
            const TCoefficientRow& row = CoefficientTable[i];
            if (packet[0] == row.Command && packet[1] == row.WriteNumber) {
                Stored[i] = int16_t(packet[2] | packet[3] << 8);
            } else if (packet[0] == row.Command && packet[1] == row.ReadNumber) {
                const int16_t skew = i == 0 ? 1 : row.Mirror == std::string_view("phi") ? -3 : 0;
                const auto bytes =
                    Packet::MakeValue(row.Command, row.ReadNumber, Stored[i] + skew).Bytes();
                return {bytes.begin(), bytes.end()};
            }
        }
        return {};
    }

    TPtyPeer Peer;
    TCoefficientValues Stored{};
    TScriptedRover Rover{Peer, [this](const TBytes& packet) { return Answer(packet); }};
};

// README promised a mark for a read-back that differs from the upload, yet a rover reading
// values back wrong left no mark: opening the dialog to look read the values again, and that
// read-back took the mark away although the rover still held the wrong value.
TEST(TuningWithARover, ReadBacksThatDifferAfterALoadStayMarkedWithBothValues) {
    TMisreadingRover rover;
    TFormOptions options;
    options.Ports = {rover.Peer.PortName()};
    TWindowUnderTest window(options);
    TFormProbe& f = *window;
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }));

    TCoefficientValues values;
    for (int i = 0; i < CoefficientCount; ++i) {
        values[size_t(i)] = int16_t(i * 100 - 300);
    }
    values[12] = 45;                // the phase shift
    values[13] = values[16] = 256;  // r0 of R1 and R2
    QTemporaryDir dir;
    const QString path = dir.filePath("set.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(CoefficientSetText(values)));
    }
    window.Dialogs.OpenAnswer = path;
    f.FileLoadCoefficients->trigger();
    const auto marked = [](QLineEdit* edit) { return !edit->styleSheet().isEmpty(); };
    ASSERT_TRUE(WaitUntil([&] { return f.r22Edit->text() == QString::number(values[18]); }));
    const auto expectMarks = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(f.b0Edit->text(), "-299");
        EXPECT_TRUE(marked(f.b0Edit));
        EXPECT_EQ(f.b0Edit->toolTip(), "Sent -300; the rover reads back -299.");
        EXPECT_EQ(f.phiEdit->text(), "42");
        EXPECT_TRUE(marked(f.phiEdit));
        EXPECT_EQ(f.phiEdit->toolTip(), "Sent 45; the rover reads back 42.");
        EXPECT_FALSE(marked(f.b1Edit)) << "read back as sent";
    };
    expectMarks("after the load");

    // The operator opens the G dialog to look: its values are read again, still wrong.
    const size_t heard = rover.Rover.Packets.size();
    QTest::mouseClick(f.GBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return rover.Rover.Packets.size() >= heard + 3; }));
    const auto renamed = P(0x09, 'z', 5, 0).Bytes();  // after the read-backs: a new name
    rover.Peer.Write({renamed.begin(), renamed.end()});
    ASSERT_TRUE(WaitUntil([&] { return f.RoverName->text() == "D   rvik: Ilvo"; }));
    ASSERT_TRUE(f.b0Edit->isVisible());
    expectMarks("read again");
}

TEST_F(TuningWindow, EachTriggeredCaptureShowsItsStepFiguresBesideItsChart) {
    EXPECT_EQ(F.PositionStepLabel->text(), "No capture yet");
    Link.Receive(P(0x09, 'c', 3, 0));  // Position control
    EXPECT_EQ(F.PositionStepLabel->text(), "No capture yet");
    EXPECT_EQ(F.VelocityStepLabel->text(), "Position control does not step the velocity.");
    F.TriggerRadioGroup->SetItemIndex(0);  // Auto
    F.Rover.SetSynchronousMode(true);
    // Steps of the reference from -500 to 500 (through the trigger level), which the actual
    // follows at once.
    for (int i = 0; i < 600; ++i) {
        const int16_t reference = i % 400 < 200 ? -500 : 500;
        const int16_t actual = reference;
        Link.Receive(Packet::MakeValue(0x11, 0, reference));
        Link.Receive(Packet::MakeValue(0x11, 1, actual));
    }
    const QString figures = F.PositionStepLabel->text();
    EXPECT_TRUE(figures.startsWith("Step: 1000\n")) << figures.toStdString();
    EXPECT_TRUE(figures.contains("Overshoot: 0.0 %")) << figures.toStdString();

    // Velocity control steps the velocity: its box waits for a capture, the position's says
    // it is not stepped, and position captures no longer change it.
    Link.Receive(P(0x09, 'c', 2, 0));
    EXPECT_EQ(F.VelocityStepLabel->text(), "No capture yet");
    EXPECT_EQ(F.PositionStepLabel->text(), "Velocity control does not step the position.");
    for (int i = 0; i < 600; ++i) {
        const int16_t reference = i % 400 < 200 ? -500 : 500;
        Link.Receive(Packet::MakeValue(0x11, 0, reference));
        Link.Receive(Packet::MakeValue(0x11, 1, reference));
    }
    EXPECT_EQ(F.PositionStepLabel->text(), "Velocity control does not step the position.");
}

// "Rise: never reaches 90 %" was cut to "Rise: never reaches" at the box's edge.
TEST_F(TuningWindow, TheLongestStepFiguresShowWholeInTheirBox) {
    Link.Receive(P(0x09, 'c', 3, 0));      // Position control
    F.TriggerRadioGroup->SetItemIndex(0);  // Auto
    F.Rover.SetSynchronousMode(true);
    // The reference steps from -500 to 500; the actual stays where it was.
    for (int i = 0; i < 600; ++i) {
        const int16_t reference = i % 400 < 200 ? -500 : 500;
        Link.Receive(Packet::MakeValue(0x11, 0, reference));
        Link.Receive(Packet::MakeValue(0x11, 1, -500));
    }
    const QLabel& label = *F.PositionStepLabel;
    ASSERT_TRUE(label.text().contains("Rise: never reaches 90 %")) << label.text().toStdString();
    const QRect room = label.contentsRect();
    const int flags = int(label.alignment()) | (label.wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect needed = label.fontMetrics().boundingRect(room, flags, label.text());
    EXPECT_TRUE(room.contains(needed)) << needed.width() << " x " << needed.height() << " in "
                                       << room.width() << " x " << room.height();
}

}  // namespace
