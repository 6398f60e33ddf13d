// Motion commands and telemetry: the packets of Start, Stop, the pulse-width track bar and the
// position reset, and the four value labels and graphs fed by the rover's telemetry.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/widgets/RadioGroup.h"
#include "graph/MyGraph.h"
#include "support/RoverLink.h"

namespace {

using Form = TFormProbe;
using Packets = std::vector<Packet>;

// Checks the PWM box and both views against one motor state. Each view has a Start and a Stop
// button, and the one in front tells the state: Stop lies in front of Start exactly while the
// motors are shown on.
void ExpectMotorsShownOn(Form& f, bool on) {
    EXPECT_EQ(f.PWMCheckBox->isChecked(), on);
    EXPECT_EQ(InFrontOf(f.PositionStopBtn, f.PositionStartBtn), on);
    EXPECT_EQ(InFrontOf(f.VelocityStopBtn, f.VelocityStartBtn), on);
}

// One row of the command table: the state to set up, the action, and what must follow from it.
struct CommandCase {
    const char* Says;
    bool Detected;
    bool MotorsOn;  // before the action
    std::function<void(Form&)> Act;
    // Compared as a whole list, so order and repeats count, and an empty list demands that nothing
    // is sent.
    Packets Sends;
    bool MotorsOnAfter;
};

// The last two bytes of a 0x12 packet are the pulse width, low byte first: (0, 2) is 2 * 256 =
// 512, the width a fresh form starts with, (0x80, 0x02) is 640 and (0x00, 0x04) is 1024. The byte
// before them is 3 with the motors on and 0 with them off. Rows whose action switches the motors
// expect the packet twice; rows that leave the motor state as it was expect it at most once.
const CommandCase CommandCases[] = {
    {"Start with the motors off resets, then sends the width from the box and again",
     true,
     false,
     [](Form& f) { QTest::mouseClick(f.PositionStartBtn, Qt::LeftButton); },
     {P(0x20, 'b', 0, 0), P(0x12, 3, 0, 2), P(0x12, 3, 0, 2)},
     true},
    {"Start of the velocity view does the same",
     true,
     false,
     [](Form& f) { QTest::mouseClick(f.VelocityStartBtn, Qt::LeftButton); },
     {P(0x20, 'b', 0, 0), P(0x12, 3, 0, 2), P(0x12, 3, 0, 2)},
     true},
    {"Start while undetected sends no reset but still starts",
     false,
     false,
     [](Form& f) { QTest::mouseClick(f.PositionStartBtn, Qt::LeftButton); },
     {P(0x12, 3, 0, 2), P(0x12, 3, 0, 2)},
     true},
    {"Start with the motors already on sends the width once",
     true,
     true,
     [](Form& f) { f.Motion.PositionStartBtnClick(); },
     {P(0x20, 'b', 0, 0), P(0x12, 3, 0, 2)},
     true},
    {"Stop with the motors on sends motors off from the box and again",
     true,
     true,
     [](Form& f) { QTest::mouseClick(f.PositionStopBtn, Qt::LeftButton); },
     {P(0x12, 0, 0, 2), P(0x12, 0, 0, 2)},
     false},
    {"Stop of the velocity view does the same, even undetected",
     false,
     true,
     [](Form& f) { QTest::mouseClick(f.VelocityStopBtn, Qt::LeftButton); },
     {P(0x12, 0, 0, 2), P(0x12, 0, 0, 2)},
     false},
    {"Stop with the motors off sends motors off once",
     true,
     false,
     [](Form& f) { f.Motion.PositionStopBtnClick(); },
     {P(0x12, 0, 0, 2)},
     false},
    {"the track bar at 1024 with the motors on repeats the on state with the new width",
     true,
     true,
     [](Form& f) { QTest::keyClick(f.VelocityTrackBar, Qt::Key_End); },
     {P(0x12, 3, 0x00, 0x04)},
     true},
    {"the track bar at 0 with the motors off sends motors off with width 0",
     true,
     false,
     [](Form& f) { QTest::keyClick(f.VelocityTrackBar, Qt::Key_Home); },
     {P(0x12, 0, 0, 0)},
     false},
    {"a page up of the track bar sends 640",
     false,
     false,
     [](Form& f) { QTest::keyClick(f.VelocityTrackBar, Qt::Key_PageUp); },
     {P(0x12, 0, 0x80, 0x02)},
     false},
    {"a change event at the width already held sends nothing",
     true,
     true,
     [](Form& f) { f.Motion.VelocityTrackBarChange(); },
     {},
     true},
    {"Reset Position sends the reset to a detected rover",
     true,
     false,
     [](Form& f) { QTest::mouseClick(f.ResetPositionBtn, Qt::LeftButton); },
     {P(0x20, 'b', 0, 0)},
     false},
    {"Reset Position sends nothing while undetected",
     false,
     false,
     [](Form& f) { QTest::mouseClick(f.ResetPositionBtn, Qt::LeftButton); },
     {},
     false},
};

TEST(MotionCommands, EachCommandSendsItsPacketsAndBothViewsShowTheMotorState) {
    for (const CommandCase& c : CommandCases) {
        SCOPED_TRACE(c.Says);
        // A new link and form for each row, so no width, motor state or packet carries over from
        // the row before.
        TRoverLink link(c.Detected);
        Form& f = link.Form();
        if (c.MotorsOn) {
            f.Motion.PositionStartBtnClick();
        }
        // Reading the sent packets also empties the list. Without this, the packets of the Start
        // used for setting up would stand ahead of those the row expects.
        link.Sent();
        c.Act(f);
        EXPECT_EQ(link.Sent(), c.Sends);
        ExpectMotorsShownOn(f, c.MotorsOnAfter);
    }
}

// The width has to agree in three places: the rover object, the label beside the track bar, and
// the packet of the next Start.
TEST(MotionCommands, TheTrackBarShowsTheWidthItSets) {
    TRoverLink link(true);
    Form& f = link.Form();
    QTest::keyClick(f.VelocityTrackBar, Qt::Key_End);
    EXPECT_EQ(f.Rover.PulseWidth(), 1024);
    EXPECT_EQ(f.PWMLabel->text(), "1024");
    QTest::keyClick(f.VelocityTrackBar, Qt::Key_Home);
    EXPECT_EQ(f.PWMLabel->text(), "0");
    f.Motion.PositionStartBtnClick();
    // Only the last packet is compared, because the list still holds those of both key presses and
    // of the reset. Start keeps the width of 0 set by the track bar and does not go back to 512.
    EXPECT_EQ(link.Sent().back(), P(0x12, 3, 0, 0));
}

struct TelemetryCase {
    Packet Sample;
    // A pointer to a member, since the table exists before any form does; the test applies it to
    // the form of its own row.
    QLabel* Form::*Label;
    TMotionQuantity Quantity;
    const char* Text;
};

// Values are signed 16-bit, low byte first: (0x18, 0xFC) is 0xFC18 = 64536, and 64536 - 65536 =
// -1000. The position rows take both ends of the range, 0x7FFF = 32767 and 0x8000 = -32768.
// Command 0x10 carries velocities and 0x11 positions; the parameter after it is 0 for the
// reference and 1 for the measured value.
const TelemetryCase TelemetryCases[] = {
    {P(0x10, 0, 0x18, 0xFC), &Form::RefVelocityLabel, TMotionQuantity::RefVelocity, "-1000"},
    {P(0x10, 1, 0x18, 0xFC), &Form::VelocityLabel, TMotionQuantity::Velocity, "-1000"},
    {P(0x11, 0, 0xFF, 0x7F), &Form::RefPositionLabel, TMotionQuantity::RefPosition, "32767"},
    {P(0x11, 1, 0x00, 0x80), &Form::PositionLabel, TMotionQuantity::Position, "-32768"},
};

TEST(MotionTelemetry, EachSampleShowsInItsLabelAndLeavesTheGraphsAloneWhenNotAcquiring) {
    for (const TelemetryCase& c : TelemetryCases) {
        TRoverLink link(true);
        Form& f = link.Form();
        SCOPED_TRACE((f.*c.Label)->objectName().toStdString());
        f.AcquireMemo->setPlainText("kept");
        const int velocityIndex = f.VelocityGraph->WriteIndex;
        const int positionIndex = f.PositionGraph->WriteIndex;

        // The same quantity twice before a frame: value 7, then the case's.
        link.Receive(P(c.Sample.Command, c.Sample.Parameter1, 7, 0), TStationPage::Control);
        // Comes second, so a label that kept the first sample of a frame would read 7 and fail the
        // wait below.
        link.Receive(c.Sample, TStationPage::Control);

        // The newest value, shown with the next frame.
        EXPECT_TRUE(WaitUntil([&] { return (f.*c.Label)->text() == c.Text; }))
            << (f.*c.Label)->text().toStdString();
        EXPECT_EQ(QString::number(f.Rover.LastValue(c.Quantity)), c.Text);
        // No acquisition was started here, so the write positions noted before the samples must
        // not have moved.
        EXPECT_EQ(f.VelocityGraph->WriteIndex, velocityIndex);
        EXPECT_EQ(f.PositionGraph->WriteIndex, positionIndex);
        EXPECT_EQ(f.Memo->Text(), "kept");
        // Taking in telemetry must not make the form send anything back.
        EXPECT_EQ(link.Sent(), Packets{});
    }
}

TEST(MotionTelemetry, InAutoTheReferenceUpdatesTheTriggerAndACompleteCaptureFillsTheMemo) {
    TRoverLink link(true);
    Form& f = link.Form();
    f.TriggerRadioGroup->SetItemIndex(0);
    ChooseItem(f.VelocityXScaleComboBox, 0);  // 63 points
    // Started before the memo gets its marker text, so the change from "before" that the loop
    // waits for comes from the samples and not from the start.
    f.AcquisitionControls.AcquisitionStartBtnClick();
    f.AcquireMemo->setPlainText("before");

    // A rising crossing of the mid-level (0) arms a capture; 56 samples later it completes.
    link.Receive(P(0x10, 0, 0xF6, 0xFF), TStationPage::Control);  // -10
    link.Receive(P(0x10, 1, 0, 0), TStationPage::Control);
    // The reference goes from -10 to 10 and so passes 0 upwards, which moves the trigger to
    // Capturing.
    link.Receive(P(0x10, 0, 10, 0), TStationPage::Control);
    EXPECT_EQ(f.VelocityGraph->TriggerState, TMyGraph::Capturing);
    link.Receive(P(0x10, 1, 0, 0), TStationPage::Control);
    // Stops as soon as the memo changes, so no further samples run on into the next capture. The
    // bound of 60 pairs lets a capture that never completes fail the checks below instead of
    // looping forever.
    for (int i = 0; i < 60 && f.Memo->Text() == "before"; ++i) {
        link.Receive(P(0x10, 0, 10, 0), TStationPage::Control);
        link.Receive(P(0x10, 1, 3, 0), TStationPage::Control);
    }
    // The memo's text ends with a line break, which would otherwise count as one more, empty line.
    const QStringList lines = f.Memo->Text().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 63);
    // A line holds the reference first, then the velocity: the last pair received was 10 and 3.
    EXPECT_EQ(lines.back(), "10,3");
    // A complete capture leaves the trigger ready for the next crossing.
    EXPECT_EQ(f.VelocityGraph->TriggerState, TMyGraph::Armed);
}

}  // namespace
