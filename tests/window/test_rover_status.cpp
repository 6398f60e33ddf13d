// The rover's status and setup: every reply against the controls it sets and the packets the
// window sends back, and the setup handlers' packets, through a real port.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "app/widgets/DblClickLabel.h"
#include "sim/RoverFirmware.h"
#include "support/GreetedLink.h"
#include "support/RoverLink.h"

namespace {

using Form = TFormProbe;
using Packets = std::vector<Packet>;

// What a reply may change, as one comparable text.
QString Snapshot(Form& f) {
    // The result is one text, so a case that expects no change needs a single comparison, and a
    // failure prints both states side by side.
    QStringList parts{f.VersionEdit->text(), f.RoverName->text(), f.StatusPanels[2]->text(),
                      f.Commsf1Label->text(), f.Commsf2Label->text()};
    // Lists enter by index and not by text, so a list left with nothing selected shows up as -1
    // and differs from every real entry.
    for (QComboBox* list : {f.RoverNameComboBox, f.ControlModeComboBox, f.SemesterComboBox,
                            f.ATDModeComboBox, f.CommsModeComboBox, f.MessageComboBox}) {
        parts << QString::number(list->currentIndex());
    }
    // Stacking order counts as state here: the position, velocity and default panels, and the
    // Start and Stop buttons, are told apart by which is in front, so a page that changed by
    // mistake alters the text.
    for (bool flag :
         {f.PWMCheckBox->isChecked(), f.AutoModeCheckBox->isChecked(),
          f.AcquisitionStartBtn->isHidden(), f.AcquisitionStopBtn->isHidden(),
          f.SaveAcquisitionBtn->isEnabled(), f.Rover.SynchronousMode(),
          f.Supervisor.RoverDetected(), InFrontOf(f.PositionStopBtn, f.PositionStartBtn),
          InFrontOf(f.VelocityStopBtn, f.VelocityStartBtn),
          InFrontOf(f.PositionGroupBox, f.VelocityGroupBox),
          InFrontOf(f.DefaultPanel, f.PositionGroupBox)}) {
        parts << (flag ? "1" : "0");
    }
    // The order of the parts is fixed, so two snapshots can be compared place by place. A control
    // added to the window is watched by the "changes nothing" cases only once it is added here.
    return parts.join('|');
}

// The motors' state is shown in three places, the check box and the button pairs of both views,
// and all three must agree. A reply that updated only the visible view would fail here.
void ExpectMotorsShownOn(Form& f, bool on) {
    EXPECT_EQ(f.PWMCheckBox->isChecked(), on);
    EXPECT_EQ(InFrontOf(f.PositionStopBtn, f.PositionStartBtn), on);
    EXPECT_EQ(InFrontOf(f.VelocityStopBtn, f.VelocityStartBtn), on);
}

// Start, answered by the rover: the motors run and no motor report is awaited any more.
void StartAnswered(Form& f) {
    // Start sends two motor packets, and the rover answers each with a report of state 3, hence
    // two replies below. With only one, a report would still be awaited, and the next reply of a
    // test could be taken for the missing answer instead of news from the rover.
    f.Motion.PositionStartBtnClick();
    f.Rover.HandleRoverReply(P(0x12, 4, 3, 0));
    f.Rover.HandleRoverReply(P(0x12, 4, 3, 0));
}

// The acquisition look is four things that move together: synchronous packets, Start hidden, Stop
// shown, and saving disabled. Saving is possible only while nothing is being acquired.
void ExpectAcquiring(Form& f, bool acquiring) {
    EXPECT_EQ(f.Rover.SynchronousMode(), acquiring);
    EXPECT_EQ(f.AcquisitionStartBtn->isHidden(), acquiring);
    EXPECT_EQ(f.AcquisitionStopBtn->isHidden(), !acquiring);
    EXPECT_EQ(f.SaveAcquisitionBtn->isEnabled(), !acquiring);
}

// One reply and all it may cause. Detected is the link's state before the reply; it matters
// because the Auto Mode box sends only to a detected rover, while the motors' box sends to an
// undetected one too. Sends must match exactly and in order, so an empty list asserts silence.
struct ReplyCase {
    const char* Says;
    bool Detected;
    std::function<void(Form&)> Before;  // may send; what it sends is not the reply's
    Packet Reply;
    Packets Sends;
    std::function<void(Form&)> Then;  // null: the reply changes nothing at all
};

// A reply that flips a check box makes that box send its new state, as a click would; a reply that
// agrees with the box sends nothing. For example auto mode 2 on a ticked box clears it and sends
// 'a' with 0, but on a cleared box it is silent. Replies that set a list send nothing, even where
// an operator's choice in the same list would.
const ReplyCase ReplyCases[] = {
    {"version 1.4 shows and marks the rover detected",
     false,
     nullptr,
     P(0x09, 'v', 1, 4),
     {},
     [](Form& f) {
         // The two parameters are joined by a dot as whole numbers, not read as a decimal
         // fraction: 1 and 4 give "1.4", and in the next case 2 and 10 give "2.10". The link
         // starts undetected, so the detection is this reply's own doing.
         EXPECT_EQ(f.VersionEdit->text(), "1.4");
         EXPECT_TRUE(f.Supervisor.RoverDetected());
     }},
    {"version 2.10 keeps both numbers whole",
     false,
     nullptr,
     P(0x09, 'v', 2, 10),
     {},
     [](Form& f) { EXPECT_EQ(f.VersionEdit->text(), "2.10"); }},
    {"rover number 5 selects Ilvo and titles the window",
     false,
     nullptr,
     P(0x09, 'z', 5, 0),
     {},
     [](Form& f) {
         // The number is used as the list's index, and the title takes its name from the entry
         // there.
         EXPECT_EQ(f.RoverNameComboBox->currentIndex(), 5);
         EXPECT_EQ(f.RoverName->text(), "D   rvik: Ilvo");
     }},
    {"rover number 0 titles the window with the list's dashes",
     true,
     nullptr,
     P(0x09, 'z', 0, 0),
     {},
     [](Form& f) { EXPECT_EQ(f.RoverName->text(), "D   rvik: ---"); }},
    {"rover number 13 beyond the list shows the number and selects nothing",
     true,
     nullptr,
     P(0x09, 'z', 13, 0),
     {},
     [](Form& f) {
         // An index past the list's end clears the selection, and the title falls back to the bare
         // number, so an unlisted rover can still be told from the others.
         EXPECT_EQ(f.RoverNameComboBox->currentIndex(), -1);
         EXPECT_EQ(f.RoverName->text(), "D   rvik: 13");
     }},
    {"rover number 255 shows the number",
     true,
     nullptr,
     P(0x09, 'z', 255, 0),
     {},
     [](Form& f) { EXPECT_EQ(f.RoverName->text(), "D   rvik: 255"); }},
    {"auto mode 1 ticks the box and sends it back to a detected rover",
     true,
     nullptr,
     P(0x09, 'a', 1, 0),
     {P(0x20, 'a', 1, 0)},
     [](Form& f) { EXPECT_TRUE(f.AutoModeCheckBox->isChecked()); }},
    {"auto mode 1 ticks the box but sends nothing while undetected",
     false,
     nullptr,
     P(0x09, 'a', 1, 0),
     {},
     [](Form& f) { EXPECT_TRUE(f.AutoModeCheckBox->isChecked()); }},
    {"auto mode 2 clears a ticked box and sends that back",
     true,
     [](Form& f) { f.AutoModeCheckBox->setChecked(true); },
     P(0x09, 'a', 2, 0),
     {P(0x20, 'a', 0, 0)},
     [](Form& f) { EXPECT_FALSE(f.AutoModeCheckBox->isChecked()); }},
    {"auto mode 2 on a cleared box sends nothing", true, nullptr, P(0x09, 'a', 2, 0), {}, nullptr},
    {"auto mode 1 on a ticked box sends nothing",
     true,
     [](Form& f) { f.AutoModeCheckBox->setChecked(true); },
     P(0x09, 'a', 1, 0),
     {},
     nullptr},
    {"control mode 2 shows the velocity view with its buttons and sends nothing",
     true,
     nullptr,
     P(0x09, 'c', 2, 0),
     {},
     [](Form& f) {
         // The reply moves the list to 2 without sending a 'c' packet back; only an operator's
         // choice sends one, as the setup cases below show.
         EXPECT_EQ(f.ControlModeComboBox->currentIndex(), 2);
         EXPECT_TRUE(InFrontOf(f.VelocityGroupBox, f.PositionGroupBox));
         EXPECT_TRUE(InFrontOf(f.VelocityGroupBox, f.DefaultPanel));
         EXPECT_FALSE(f.VelocityStartBtn->isHidden());
         EXPECT_TRUE(f.ManualVelocityGroupBox->isHidden());
     }},
    {"control mode 7 beyond the list selects nothing and keeps the page",
     true,
     nullptr,
     P(0x09, 'c', 7, 0),
     {},
     [](Form& f) {
         // The list loses its selection, but the position view the window started with stays in
         // front: an unknown mode must not bring up a page.
         EXPECT_EQ(f.ControlModeComboBox->currentIndex(), -1);
         EXPECT_TRUE(InFrontOf(f.PositionGroupBox, f.VelocityGroupBox));
         EXPECT_TRUE(InFrontOf(f.PositionGroupBox, f.DefaultPanel));
     }},
    {"semester 4 selects Even Spring",
     true,
     nullptr,
     P(0x09, 'm', 4, 0),
     {},
     [](Form& f) { EXPECT_EQ(f.SemesterComboBox->currentIndex(), 4); }},
    {"semester 5 beyond the list selects nothing",
     true,
     nullptr,
     P(0x09, 'm', 5, 0),
     {},
     [](Form& f) { EXPECT_EQ(f.SemesterComboBox->currentIndex(), -1); }},
    {"motor state 2 ticks the box, shows Stop and sends the window's own width",
     false,
     nullptr,
     P(0x12, 4, 2, 0),
     {P(0x12, 3, 0x00, 0x02)},
     [](Form& f) { ExpectMotorsShownOn(f, true); }},
    {"motor state 0 clears the box, shows Start and sends motors off",
     false,
     StartAnswered,
     P(0x12, 4, 0, 0),
     {P(0x12, 0, 0x00, 0x02)},
     [](Form& f) { ExpectMotorsShownOn(f, false); }},
    {"motor state 1 on motors already shown on sends nothing",
     false,
     StartAnswered,
     P(0x12, 4, 1, 0),
     {},
     [](Form& f) { ExpectMotorsShownOn(f, true); }},
    {"packet mode 1 synchronous switches the acquisition look",
     true,
     nullptr,
     P(0x0A, 1, 1, 0),
     {},
     [](Form& f) {
         EXPECT_EQ(f.StatusPanels[2]->text(), "Packet mode: Synchronous");
         ExpectAcquiring(f, true);
     }},
    {"packet mode 1 asynchronous ends the acquisition look",
     true,
     [](Form& f) { f.AcquisitionControls.AcquisitionStartBtnClick(); },
     P(0x0A, 1, 0, 0),
     {},
     [](Form& f) {
         // The case first starts an acquisition, so the reply has a look to end. The packets of
         // that start are dropped before the reply is handled.
         EXPECT_EQ(f.StatusPanels[2]->text(), "Packet mode: Asynchronous");
         ExpectAcquiring(f, false);
     }},
    {"packet mode answer 2 synchronous changes only the status text",
     true,
     nullptr,
     P(0x0A, 2, 1, 0),
     {},
     [](Form& f) {
         // The first parameter decides how far the reply reaches: 1 switches the status text and
         // the whole acquisition look, 2 the text alone. So the text says synchronous here while
         // the controls still stand as not acquiring.
         EXPECT_EQ(f.StatusPanels[2]->text(), "Packet mode: Synchronous");
         ExpectAcquiring(f, false);
     }},
    {"converter mode 7 of channel 0 selects Normal",
     true,
     nullptr,
     P(0x31, 0, 7, 0),
     {},
     [](Form& f) { EXPECT_EQ(f.ATDModeComboBox->currentIndex(), 2); }},
    {"converter mode 6 of channel 0 selects Calibrate",
     true,
     nullptr,
     P(0x31, 0, 6, 0),
     {},
     [](Form& f) { EXPECT_EQ(f.ATDModeComboBox->currentIndex(), 1); }},
    {"receiver mode 3 selects Test PLL",
     true,
     nullptr,
     P(0x40, 1, 3, 0),
     {},
     [](Form& f) { EXPECT_EQ(f.CommsModeComboBox->currentIndex(), 3); }},
    {"receiver mode 6 beyond the list selects nothing",
     true,
     nullptr,
     P(0x40, 1, 6, 0),
     {},
     [](Form& f) { EXPECT_EQ(f.CommsModeComboBox->currentIndex(), -1); }},
    {"frequency 1 shows as a signed number",
     true,
     nullptr,
     P(0x43, 11, 0x18, 0xFC),
     {},
     [](Form& f) {
         // The value comes low byte first as 16 bits in two's complement: 0x18, 0xFC is 0xFC18, or
         // 64536, which less 65536 is -1000.
         EXPECT_EQ(f.Rover.Channel(1).Frequency, -1000);
         EXPECT_EQ(f.Commsf1Label->text(), "-1000");
     }},
    {"frequency 2 shows as a signed number",
     true,
     nullptr,
     P(0x43, 12, 0xE8, 0x03),
     {},
     [](Form& f) {
         // The positive counterpart: 0xE8, 0x03 is 0x03E8, or 1000. Together the two cases fix
         // both the byte order and the sign.
         EXPECT_EQ(f.Rover.Channel(2).Frequency, 1000);
         EXPECT_EQ(f.Commsf2Label->text(), "1000");
     }},
    {"a reply with the acknowledge bit is handled alike",
     false,
     nullptr,
     P(0x89, 'z', 5, 0),
     {},
     [](Form& f) { EXPECT_EQ(f.RoverName->text(), "D   rvik: Ilvo"); }},
};

// Replies are handed straight to the handler here, so each case checks the reaction alone; the
// next test covers the way over the wire.
TEST(RoverReplies, EachReplySetsItsControlsAndSendsOnlyWhatItsCheckBoxesSend) {
    for (const ReplyCase& c : ReplyCases) {
        SCOPED_TRACE(c.Says);
        // A new window for each case, so nothing a reply leaves behind, such as a ticked box or a
        // lost selection, reaches the next one.
        TRoverLink link(c.Detected);
        Form& f = link.Form();
        if (c.Before) {
            c.Before(f);
        }
        // Sent() hands over what was sent since the last call, so this drops the packets of the
        // connection and of Before. Without it they would be counted as the reply's.
        link.Sent();
        // Taken after Before has run, so that only the reply can make a difference.
        const QString before = Snapshot(f);

        f.Rover.HandleRoverReply(c.Reply);

        EXPECT_EQ(link.Sent(), c.Sends);
        if (c.Then) {
            c.Then(f);
        } else {
            EXPECT_EQ(Snapshot(f), before);
        }
    }
}

// The same reply as in the table, but as bytes written by the far end, so reading and decoding the
// packet are tested along with the handler.
TEST(RoverReplies, ARoverNumberArrivingOverTheWireRetitlesTheWindow) {
    TGreetedLink link;
    Form& f = *link.Form;
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }));
    f.PageControl->setCurrentWidget(f.CommsTab);
    // Counted only once the rover is detected, so the greeting that led there is not among the
    // packets counted later.
    const size_t before = link.Rover.Packets.size();
    const auto bytes = P(0x09, 'z', 5, 0).Bytes();
    link.Peer.Write({bytes.begin(), bytes.end()});
    EXPECT_TRUE(WaitUntil([&] { return f.RoverName->text() == "D   rvik: Ilvo"; }));
    // A packet no handler sends marks the end of what the window sent meanwhile.
    const TBytes marker = {0x07, 0xA5, 0x5A, 0xC3, 0x07 ^ 0xA5 ^ 0x5A ^ 0xC3};
    // SendPacket takes four bytes, and the marker's fifth is the checksum it adds, the XOR of the
    // four: 0x07, 0xA5, 0x5A and 0xC3 give 0x3B. Packets arrive in order, so once the marker is
    // in, whatever the window sent before it is in too.
    f.Link.SendPacket(marker[0], marker[1], marker[2], marker[3]);
    // The emptiness check comes first because back() on an empty vector is undefined.
    ASSERT_TRUE(WaitUntil(
        [&] { return !link.Rover.Packets.empty() && link.Rover.Packets.back() == marker; }));
    EXPECT_EQ(link.Rover.Packets.size(), before + 1) << "the window sent nothing back";
}

// The opposite direction to ReplyCase: an operator's action and the packets it must cause, in
// order. Then checks the window afterwards, where there is something to see.
struct SetupCase {
    const char* Says;
    bool Detected;
    std::function<void(Form&)> Act;
    Packets Sends;
    std::function<void(Form&)> Then;  // may be null
};

// Most handlers come in pairs, one case with a detected rover and one without, to show that the
// undetected one is sent nothing. The rover's name and Enable Motors are the exceptions: both are
// sent regardless.
const SetupCase SetupCases[] = {
    {"Calibrate sets both converter channels to calibrate",
     true,
     [](Form& f) { ChooseItem(f.ATDModeComboBox, 1); },
     {P(0x31, 0, 0, 0), P(0x31, 1, 0, 0)},
     nullptr},
    {"Normal sets both converter channels to normal",
     true,
     [](Form& f) { ChooseItem(f.ATDModeComboBox, 2); },
     {P(0x31, 0, 1, 0), P(0x31, 1, 1, 0)},
     nullptr},
    {"the dots of the converter list send nothing",
     true,
     [](Form& f) { ChooseItem(f.ATDModeComboBox, 0); },
     {},
     nullptr},
    {"Calibrate sends nothing to an undetected rover",
     false,
     [](Form& f) { ChooseItem(f.ATDModeComboBox, 1); },
     {},
     nullptr},
    {"Test PLL sets the receiver mode, stops the message and shows No Message",
     true,
     [](Form& f) {
         // Selecting message 2 from code sends nothing, as the expected packets show; it only
         // gives the receiver mode a message to reset. Were the list at No Message already, the
         // check below would prove nothing.
         f.MessageComboBox->setCurrentIndex(2);
         ChooseItem(f.CommsModeComboBox, 3);
     },
     {P(0x40, 2, 3, 0), P(0x41, 0, 0, 0)},
     [](Form& f) { EXPECT_EQ(f.MessageComboBox->currentText(), "No Message"); }},
    {"the dashes of the receiver list are sent too",
     true,
     [](Form& f) { ChooseItem(f.CommsModeComboBox, 0); },
     {P(0x40, 2, 0, 0), P(0x41, 0, 0, 0)},
     nullptr},
    {"a receiver mode sends nothing to an undetected rover and keeps the message",
     false,
     [](Form& f) {
         // Message 2 is set so that a reset would be noticed: undetected, the handler must leave
         // before it touches the message list as well as before it sends.
         f.MessageComboBox->setCurrentIndex(2);
         ChooseItem(f.CommsModeComboBox, 3);
     },
     {},
     [](Form& f) { EXPECT_EQ(f.MessageComboBox->currentIndex(), 2); }},
    {"a message is sent by its index",
     true,
     [](Form& f) { ChooseItem(f.MessageComboBox, 3); },
     {P(0x41, 3, 0, 0)},
     nullptr},
    {"a message sends nothing to an undetected rover",
     false,
     [](Form& f) { ChooseItem(f.MessageComboBox, 1); },
     {},
     nullptr},
    {"a semester is sent by its index",
     true,
     [](Form& f) { ChooseItem(f.SemesterComboBox, 2); },
     {P(0x09, 'm', 2, 0)},
     nullptr},
    {"a semester sends nothing to an undetected rover",
     false,
     [](Form& f) { ChooseItem(f.SemesterComboBox, 2); },
     {},
     nullptr},
    {"Manual shows the manual box on the velocity view, then greets, on the same tab",
     true,
     [](Form& f) {
         // A tab is chosen beforehand so that the check below can tell whether choosing Manual
         // switched away from it.
         f.PageControl->setCurrentIndex(1);
         ChooseItem(f.ControlModeComboBox, 1);
     },
     {P(0x09, 'c', 1, 0), P(0x04, 0, 0, 0)},
     [](Form& f) {
         EXPECT_EQ(f.PageControl->currentIndex(), 1);
         EXPECT_TRUE(InFrontOf(f.VelocityGroupBox, f.PositionGroupBox));
         EXPECT_TRUE(InFrontOf(f.VelocityGroupBox, f.DefaultPanel));
         EXPECT_FALSE(f.ManualVelocityGroupBox->isHidden());
         // The manual box takes the place of both buttons; control mode 2 shows the same view with
         // the buttons and without the box.
         EXPECT_TRUE(f.VelocityStartBtn->isHidden());
         EXPECT_TRUE(f.VelocityStopBtn->isHidden());
     }},
    {"Manual sends nothing to an undetected rover and keeps the page",
     false,
     [](Form& f) { ChooseItem(f.ControlModeComboBox, 1); },
     {},
     [](Form& f) {
         EXPECT_TRUE(InFrontOf(f.PositionGroupBox, f.VelocityGroupBox));
         EXPECT_TRUE(InFrontOf(f.PositionGroupBox, f.DefaultPanel));
     }},
    {"the dashes of the control list bring the empty panel to the front",
     true,
     [](Form& f) { ChooseItem(f.ControlModeComboBox, 0); },
     {P(0x09, 'c', 0, 0), P(4, 0, 0, 0)},
     [](Form& f) {
         EXPECT_TRUE(InFrontOf(f.DefaultPanel, f.PositionGroupBox));
         EXPECT_TRUE(InFrontOf(f.DefaultPanel, f.VelocityGroupBox));
     }},
    {"a rover name is sent even undetected and leaves the title to the rover's reply",
     false,
     [](Form& f) {
         // Any message but the first will do here, so that the return to index 0 can be seen.
         f.MessageComboBox->setCurrentIndex(3);
         ChooseItem(f.RoverNameComboBox, 3);
     },
     {P(0x09, 'z', 3, 0)},
     [](Form& f) {
         // Choosing a name only asks the rover to take it. The title changes when a 'z' reply
         // arrives, and none does in this case.
         EXPECT_EQ(f.RoverName->text(), "D   rvik: Detecting");
         EXPECT_EQ(f.MessageComboBox->currentIndex(), 0);
     }},
    {"ticking Auto Mode sends it on, clearing sends it off",
     true,
     [](Form& f) {
         // The first click ticks the box and the second clears it, so the packets carry 1 and then
         // 0. Two clicks in a row also show that each change is sent, not only the last.
         QTest::mouseClick(f.AutoModeCheckBox, Qt::LeftButton);
         QTest::mouseClick(f.AutoModeCheckBox, Qt::LeftButton);
     },
     {P(0x20, 'a', 1, 0), P(0x20, 'a', 0, 0)},
     nullptr},
    {"Auto Mode sends nothing to an undetected rover",
     false,
     [](Form& f) { QTest::mouseClick(f.AutoModeCheckBox, Qt::LeftButton); },
     {},
     [](Form& f) { EXPECT_TRUE(f.AutoModeCheckBox->isChecked()); }},
    {"Enable Motors sends the motor state with the width even undetected",
     false,
     [](Form& f) { QTest::mouseClick(f.PWMCheckBox, Qt::LeftButton); },
     {P(0x12, 3, 0, 2)},
     nullptr},
};

TEST(RoverSetup, EachHandlerSendsItsPacketsInOrderAndGuardedOnesWaitForTheRover) {
    for (const SetupCase& c : SetupCases) {
        SCOPED_TRACE(c.Says);
        TRoverLink link(c.Detected);
        Form& f = link.Form();
        // Emptied before the double click, so the expected packets also prove that opening the
        // setup group sends nothing.
        link.Sent();
        // The setup group is reached the operator's way: a double click on the title's "o".
        QTest::mouseDClick(f.SpecialLabel, Qt::LeftButton);
        c.Act(f);
        EXPECT_EQ(link.Sent(), c.Sends);
        if (c.Then) {
            c.Then(f);
        }
    }
}

TEST(RoverSetup, DoubleClickingTheTitlesOShowsThenHidesTheSetupGroup) {
    TRoverLink link(true);
    Form& f = link.Form();
    ASSERT_FALSE(f.RoverSetupGroupBox->isVisible());
    QTest::mouseDClick(f.SpecialLabel, Qt::LeftButton);
    EXPECT_TRUE(f.RoverSetupGroupBox->isVisible());
    EXPECT_TRUE(f.RoverInfoGroupBox->isVisible());
    QTest::mouseDClick(f.SpecialLabel, Qt::LeftButton);
    EXPECT_FALSE(f.RoverSetupGroupBox->isVisible());
    // One check at the end covers both double clicks: neither showing nor hiding the group talks
    // to the rover.
    EXPECT_EQ(link.Sent(), Packets{});
}

// The snapshot leaves this list out, since its own index does change; everything else the snapshot
// watches must stay as it was.
TEST(RoverSetup, PcRfNumberHasNoEffect) {
    TRoverLink link(true);
    Form& f = link.Form();
    const QString before = Snapshot(f);
    ChooseItem(f.PCRFNbComboBox, 4);
    EXPECT_EQ(link.Sent(), Packets{});
    EXPECT_EQ(Snapshot(f), before);
}

}  // namespace

// Guards the motors switching on and off by themselves: the reports of a Stop and of a Start
// right after it flipped "Enable Motors" each, and the box sent every flip back.
TEST(RoverReplies, TheReportsOfAStopAndAStartInFlightTogetherSendNothingBackAndLeaveTheMotorsOn) {
    TRoverLink link(true);
    Form& f = link.Form();
    StartAnswered(f);
    // Drops the packets of the first Start, so the list below begins with the Stop.
    link.Sent();

    f.Motion.PositionStopBtnClick();
    f.Motion.PositionStartBtnClick();
    // Each click sends its motor packet twice, so four reports are still to come when both clicks
    // are done. No reply has been handled in between: Stop and Start are in flight together.
    EXPECT_EQ(link.Sent(), (Packets{P(0x12, 0, 0, 2), P(0x12, 0, 0, 2), P(0x20, 'b', 0, 0),
                                    P(0x12, 3, 0, 2), P(0x12, 3, 0, 2)}));
    // The rover answers in the order it was asked: two reports of off for the Stop, then two of on
    // for the Start. The first two arrive when the window already shows the motors on, and must be
    // recognised as late answers, not as the rover switching itself off.
    for (const int state : {0, 0, 3, 3}) {
        f.Rover.HandleRoverReply(P(0x12, 4, state, 0));
    }
    EXPECT_EQ(link.Sent(), Packets{});
    ExpectMotorsShownOn(f, true);
}

namespace {

// The simulated rover on the far side of a pseudo-terminal. It answers in order, the greeting
// at once, but holds the state report that follows the greeting, and every answer after it,
// until the test lets them go.
struct TRoverHoldingItsState {
    // Runs the window's packet through the simulated firmware and splits the output in two: what
    // is returned goes out now, what lands in Held waits for Release. With the greeting, the first
    // answer is returned and the rest held; a Start sent after it has all its answers held behind
    // them, so the rover's order is kept.
    TBytes Answer(const TBytes& bytes) {
        for (uint8_t b : bytes) {
            Firmware.ReceiveByte(b);
        }
        const bool greeting = bytes == TGreetedLink::Greeting;
        TBytes now;
        for (const Packet& p : Firmware.TakeOutput()) {
            // The greeting's first answer goes at once, the state after it waits.
            TBytes& to = Holding || (greeting && !now.empty()) ? Held : now;
            const auto b = p.Bytes();
            to.insert(to.end(), b.begin(), b.end());
        }
        // Set only after the loop. Set before it, the greeting's first answer would be held as
        // well, and the window would never detect the rover.
        Holding = Holding || greeting;
        return now;
    }

    // Sends what was held, then `after`, and answers at once from then on.
    void Release(const Packet& after) {
        const auto b = after.Bytes();
        // The extra packet goes behind everything held, so when a test sees its effect in the
        // window, all the held answers have been handled before it.
        Held.insert(Held.end(), b.begin(), b.end());
        Holding = false;
        // The exchange empties Held as it writes, so a second Release cannot send the same answers
        // again.
        Peer.Write(std::exchange(Held, {}));
    }

    // The order of the members matters: Rover is built last, from Peer, and its callback uses
    // Firmware, Holding and Held. It is also destroyed first, before anything the callback
    // touches.
    TPtyPeer Peer;
    TRoverFirmware Firmware{TRoverSimOptions{}};
    bool Holding = false;
    TBytes Held;
    // The callback keeps this object's address, so the object must stay where it was built: a copy
    // would still answer through the first one.
    TScriptedRover Rover{Peer, [this](const TBytes& packet) { return Answer(packet); }};
};

}  // namespace

// Guards the operator's Start undone by the greeting: the rover's state report (motors off)
// came after Start, was taken for a change of the rover's own, cleared "Enable Motors" and sent
// motors off, so the rover stood still while the window had shown it running.
TEST(RoverReplies, TheGreetingsMotorReportArrivingAfterStartSendsNothingBackAndKeepsTheMotorsOn) {
    // Declared before the window so that it outlives it: the window's port is the other end of
    // this rover's pseudo-terminal.
    TRoverHoldingItsState rover;
    TWindowUnderTest window(TGreetedLink::Options(rover.Peer));
    Form& f = *window;
    // The greeting's first answer is enough for this; the motor state that follows is still held,
    // which is the moment the test needs.
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }));
    QList<bool> shown;
    // Records each flip of the box, since a flip off and on again would leave the final state
    // looking right.
    QObject::connect(f.PWMCheckBox, &QCheckBox::toggled, [&shown](bool on) { shown << on; });
    const size_t heard = rover.Rover.Packets.size();

    QTest::mouseClick(f.PositionStartBtn, Qt::LeftButton);
    // Start sends three packets, one 'b' and two for the motors. Releasing before the rover has
    // them all would let the state report arrive ahead of Start's answers being queued, and the
    // order under test would be lost.
    ASSERT_TRUE(WaitUntil([&] { return rover.Rover.Packets.size() == heard + 3; }));
    // The window now gets, in one go, the old state with the motors off, the answers to Start, and
    // a rover number whose title shows that the rest has been handled.
    rover.Release(P(0x09, 'z', 5, 0));
    ASSERT_TRUE(WaitUntil([&] { return f.RoverName->text() == "D   rvik: Ilvo"; }))
        << "the state, the Start's answers and a last report have all come";
    // A packet no handler sends marks the end of what the window sent meanwhile.
    const Packet marker = P(0x07, 0xA5, 0x5A, 0xC3);
    f.Link.SendPacket(marker.Command, marker.Parameter1, marker.Parameter2, marker.Parameter3);
    const auto markerBytes = marker.Bytes();
    ASSERT_TRUE(WaitUntil([&] {
        return rover.Rover.Packets.back() == TBytes(markerBytes.begin(), markerBytes.end());
    }));

    std::vector<Packet> wire;
    // Starting at the count taken before the click leaves the greeting out, so the list holds
    // Start's own packets, anything sent back, and the marker.
    for (size_t i = heard; i < rover.Rover.Packets.size(); ++i) {
        const TBytes& b = rover.Rover.Packets[i];
        wire.push_back(Packet{b[0], b[1], b[2], b[3], b[4]});
    }
    EXPECT_EQ(wire, (Packets{P(0x20, 'b', 0, 0), P(0x12, 3, 0, 2), P(0x12, 3, 0, 2), marker}))
        << "no motors off went back";
    // Exactly one flip, to on. Had the old report been believed, the list would go on with false.
    EXPECT_EQ(shown, QList<bool>{true}) << "Enable Motors stayed on from Start on";
    ExpectMotorsShownOn(f, true);
    // The firmware's own state is checked too, because the window could show the motors running
    // while the rover stood still.
    EXPECT_TRUE(rover.Firmware.Motion().MotorsOn());
}
