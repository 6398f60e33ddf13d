// The link supervisor in the real window: searching, greeting, detection, dispatch, losing
// and finding the port again, the detecting bar, and closing in the middle of a tick.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "link/COMPort.h"
#include "link/FtdiPorts.h"
#include "support/GreetedLink.h"
#include "support/Pty.h"
#include "support/ScriptedRover.h"
#include "support/WindowFixture.h"

using namespace std::chrono_literals;

namespace {

// The ticks run inside the waits of these tests, each up to a second; a busy machine needs time.
constexpr auto Patience = 60s;

// The last byte is the exclusive or of the four before it, here 0x04 with three zeros.
const TBytes Greeting = {0x04, 0x00, 0x00, 0x00, 0x04};

QString Name(const TPtyPeer& peer) {
    return peer.PortName();
}

// Naming the ports keeps a test independent of the adapters plugged into the machine.
TFormOptions NamedPorts(const QStringList& ports) {
    TFormOptions options;
    options.Ports = ports;
    return options;
}

// Gives the answer to a greeting and an empty packet, meaning silence, to anything else the window
// sends.
TBytes AnswerGreetingsWith(const TBytes& packet, const TBytes& answer) {
    return packet == Greeting ? answer : TBytes{};
}

// The bar's isVisible() also needs the form itself to be on screen, while isHidden() looks only at
// the widget's own state.
bool ShowsDetectingLook(TFormProbe& form) {
    return form.PageControl->isHidden() && !form.RoverInfoGroupBox->isEnabled() &&
           !form.AcquisitionGroupBox->isEnabled() && form.DetectingProgressBar->isVisible() &&
           form.RoverName->text() == "D   rvik: Detecting" && form.VersionEdit->text() == "---";
}

// Not the plain opposite of the detecting look: the name and version are left out, because this
// look must also hold for a port that is open with no rover detected yet.
bool ShowsPortOpenLook(TFormProbe& form) {
    return !form.PageControl->isHidden() && form.RoverInfoGroupBox->isEnabled() &&
           form.AcquisitionGroupBox->isEnabled() && form.DetectingProgressBar->isHidden();
}

}  // namespace

TEST(LinkSearch, TheFirstTickOpensTheNamedPortAndShowsIt) {
    TPtyPeer peer;
    TWindowUnderTest form(NamedPorts({Name(peer)}));
    // No event has been processed since the construction, so this is still the text from before
    // the first tick.
    EXPECT_EQ(form->StatusPanels[0]->text(), "Comms port: Auto");
    ASSERT_TRUE(WaitUntil([&] { return form->Supervisor.PortOpen(); }, Patience));
    EXPECT_EQ(form->Supervisor.CurrentPortName(), Name(peer));
    EXPECT_EQ(form->StatusPanels[0]->text(), "Comms port: " + Name(peer));
    EXPECT_EQ(form->StatusPanels[1]->text(), "Comms status: OK");
    EXPECT_TRUE(form->ComPort->IsOpen());
    EXPECT_FALSE(form->Supervisor.RoverDetected());
    EXPECT_TRUE(ShowsPortOpenLook(*form));
}

TEST(LinkSearch, WithoutAPortEverySearchStepsTheBarTwiceAndWrapsItAt250) {
    TWindowUnderTest form(NamedPorts({QStringLiteral("/dev/dorvik-no-such-device")}));
    // The scans are called by hand below; a tick in between would move the bar as well.
    form->ReceiveTimer->stop();
    QProgressBar* bar = form->DetectingProgressBar;
    bar->setValue(10);
    EXPECT_FALSE(form->Supervisor.ScanPorts());
    EXPECT_EQ(bar->value(), 12);
    // Each scan takes two single steps, and a step that reaches 250 goes to 0: 248 becomes 249 and
    // then 0, 249 becomes 0 and then 1, while 247 stops at 249 without wrapping.
    const std::pair<int, int> cases[] = {{247, 249}, {248, 0}, {249, 1}};
    for (const auto& [before, after] : cases) {
        bar->setValue(before);
        form->Supervisor.ScanPorts();
        EXPECT_EQ(bar->value(), after) << before;
    }
    // The timer was stopped above and no event has run since, so it is the scan that started it
    // again, at the slower pace of a search.
    EXPECT_TRUE(form->ReceiveTimer->isActive());
    EXPECT_EQ(form->ReceiveTimer->interval(), 100);
    EXPECT_EQ(form->StatusPanels[0]->text(), "Comms port: Auto");
    EXPECT_EQ(form->StatusPanels[1]->text(), "Comms status: Waiting for device...");
    EXPECT_EQ(form->StatusPanels[2]->text(), "Packet mode: ---");
    EXPECT_TRUE(ShowsDetectingLook(*form));
}

// With no ports named, the window looks for FTDI adapters, so the test makes sense only on a
// machine without one.
TEST(LinkSearch, WithNoAdapterTheSearchTriesNothing) {
    if (!FtdiPortLocations().isEmpty()) {
        GTEST_SKIP() << "an FTDI adapter is plugged in";
    }
    TWindowUnderTest form;
    const int start = form->DetectingProgressBar->value();
    // Four steps are two whole searches at two steps each. The status then still reads
    // "Detecting...", not the "Waiting for device..." that a named port which fails to open leaves
    // behind.
    ASSERT_TRUE(
        WaitUntil([&] { return form->DetectingProgressBar->value() >= start + 4; }, Patience));
    EXPECT_FALSE(form->Supervisor.PortOpen());
    EXPECT_EQ(form->StatusPanels[0]->text(), "Comms port: Auto");
    EXPECT_EQ(form->StatusPanels[1]->text(), "Comms status: Detecting...");
}

TEST(LinkGreeting, ASilentRoverIsGreetedAboutEverySecondWithTheDetectingLook) {
    TPtyPeer peer;
    TScriptedRover rover(peer);
    TWindowUnderTest form(NamedPorts({Name(peer)}));
    ASSERT_TRUE(WaitUntil([&] { return rover.Packets.size() >= 3; }, Patience));
    for (const TBytes& packet : rover.Packets) {
        EXPECT_EQ(packet, Greeting);
    }
    // Only a lower bound, over all the gaps: a loaded machine may hold a greeting back (or the
    // rover's hearing of it), never bring it early.
    const qint64 gaps = qint64(rover.Times.size()) - 1;
    // Three greetings make two gaps, so first and last must be at least 1800 ms apart. Taking 900
    // instead of 1000 for each leaves some slack for the timing.
    EXPECT_GE(rover.Times.back() - rover.Times.front(), 900 * gaps)
        << "each greeting waits its second";
    EXPECT_TRUE(form->Supervisor.PortOpen());
    EXPECT_FALSE(form->Supervisor.RoverDetected());
    // An open port is not enough for the normal look: a greeting without an answer brings the
    // detecting look back.
    EXPECT_TRUE(ShowsDetectingLook(*form));
}

// Detection asks only for a whole packet of five bytes. For the first case 0x20 ^ 0x01 ^ 0x34 ^
// 0x12 = 0x07; the second ends in 0xEE instead and must count just the same.
TEST(LinkGreeting, AnyCompleteAnswerDetectsTheRover) {
    const struct {
        const char* Case;
        TBytes Answer;
    } cases[] = {
        {"a good packet", {0x20, 0x01, 0x34, 0x12, 0x07}},
        {"a packet with a bad checksum", {0x20, 0x01, 0x34, 0x12, 0xEE}},
    };
    for (const auto& c : cases) {
        TPtyPeer peer;
        // The rover's answer reads this flag by reference at each packet, so flipping it later
        // makes the same rover start to answer. It is declared before the rover and the form and
        // so outlives both.
        bool answer = false;
        TScriptedRover rover(peer, [&](const TBytes& packet) {
            return answer ? AnswerGreetingsWith(packet, c.Answer) : TBytes{};
        });
        TWindowUnderTest form(NamedPorts({Name(peer)}));
        // One unanswered greeting first: the answer must bring the pages back.
        ASSERT_TRUE(WaitUntil([&] { return ShowsDetectingLook(*form); }, Patience)) << c.Case;
        answer = true;
        ASSERT_TRUE(WaitUntil([&] { return form->Supervisor.RoverDetected(); }, Patience))
            << c.Case;
        // A connected link is served every millisecond, against the 100 ms of a search.
        EXPECT_EQ(form->ReceiveTimer->interval(), 1) << c.Case;
        EXPECT_TRUE(ShowsPortOpenLook(*form)) << c.Case;
        EXPECT_EQ(form->StatusPanels[0]->text(), "Comms port: " + Name(peer)) << c.Case;
        const size_t greetings = rover.Packets.size();
        PumpEventsFor(300ms);
        EXPECT_EQ(rover.Packets.size(), greetings) << c.Case << ": no greeting once detected";
    }
}

TEST(LinkConnected, PacketsThatArriveAreAllTakenAndHandedOn) {
    TGreetedLink link;
    TPtyPeer& peer = link.Peer;
    TWindowUnderTest& form = link.Form;
    ASSERT_TRUE(WaitUntil([&] { return form->Supervisor.RoverDetected(); }, Patience));

    // Both packets go out in one write, so the link has to split them itself. The wait is for the
    // second command, 0x20; by then the first, 0x12, must have been taken too.
    peer.Write({0x12, 0x03, 0x00, 0x02, 0x13, 0x20, 0x01, 0x34, 0x12, 0x07});
    ASSERT_TRUE(WaitUntil([&] { return form->Link.Window().RxCommand == 0x20; }, Patience));
    EXPECT_EQ(form->Link.Window().RxParameter1, 0x01);
    EXPECT_EQ(form->Link.Window().RxParameter2, 0x34);
    EXPECT_EQ(form->Link.Window().RxParameter3, 0x12);
    EXPECT_EQ(form->Link.Window().RxChecksum, 0x07);
    EXPECT_EQ(form->Link.Window().RxCount, 0) << "both packets were taken whole";
    // The boxes out of view are brought up to date when they come into view.
    PumpEventsFor(50ms);
    // Checked after events have run, so the old text shows that the hidden tab was left alone and
    // not merely that its update was still pending.
    EXPECT_NE(form->RxCommandEdit->text().trimmed().left(4), "0x20");
    form->PageControl->setCurrentWidget(form->PacketsTab);
    EXPECT_EQ(form->RxCommandEdit->text().trimmed().left(4), "0x20");
    EXPECT_EQ(form->RxChecksumEdit->text().trimmed().left(4), "0x07");
    // The label keeps the 5 of the completed packet although the link's own RxCount is already
    // back at 0.
    EXPECT_EQ(form->BytesInPacketLabel->text(), "5") << "the count as the last byte came";
    peer.Write({0x13, 0x20, 0x01, 0x34, 0x68});
    EXPECT_TRUE(WaitUntil([&] { return form->RxCommandEdit->text().trimmed().left(4) == "0x13"; },
                          Patience))
        << "in view, the boxes follow the packets";
    EXPECT_TRUE(form->Supervisor.RoverDetected());
}

// Once drained, a connected link waits for the port instead of ticking every millisecond.
TEST(LinkConnected, AnIdleLinkStopsTickingAndAPacketWakesItForDispatch) {
    TGreetedLink link;
    TPtyPeer& peer = link.Peer;
    TWindowUnderTest& form = link.Form;
    ASSERT_TRUE(WaitUntil([&] { return form->Supervisor.RoverDetected(); }, Patience));
    // A stopped timer is how waiting for the port shows from outside. The counter below is
    // connected only after that, so the ticks of the draining are not in it.
    ASSERT_TRUE(WaitUntil([&] { return !form->ReceiveTimer->isActive(); }, Patience));
    int ticks = 0;
    QObject::connect(form->ReceiveTimer, &QTimer::timeout, [&] { ++ticks; });
    PumpEventsFor(200ms);
    EXPECT_EQ(ticks, 0) << "nothing to do, nothing wakes";
    EXPECT_FALSE(form->PWMCheckBox->isChecked());

    // The rover reports its motors on: the reply reaches HandleRoverReply.
    peer.Write({0x12, 0x04, 0x03, 0x00, 0x15});
    ASSERT_TRUE(WaitUntil([&] { return form->PWMCheckBox->isChecked(); }, Patience));
    EXPECT_EQ(form->Link.Window().RxCommand, 0x12);
    EXPECT_EQ(form->Link.Window().RxCount, 0);
    // The wake-up goes back to the 1 ms pace of a connected link, not to that of the search.
    EXPECT_EQ(form->ReceiveTimer->interval(), 1);
    EXPECT_TRUE(WaitUntil([&] { return !form->ReceiveTimer->isActive(); }, Patience))
        << "drained again, the link waits again";
}

TEST(LinkLost, AHangUpWhileTheLinkWaitsIsStillNoticed) {
    TGreetedLink link;
    TPtyPeer& peer = link.Peer;
    TWindowUnderTest& form = link.Form;
    ASSERT_TRUE(WaitUntil([&] { return form->Supervisor.RoverDetected(); }, Patience));
    // Without this wait a tick still running could notice the loss. With the timer stopped, the
    // news has to come from the port itself.
    ASSERT_TRUE(WaitUntil([&] { return !form->ReceiveTimer->isActive(); }, Patience));

    peer.HangUp();
    ASSERT_TRUE(WaitUntil([&] { return !form->Supervisor.PortOpen(); }, Patience));
    EXPECT_FALSE(form->Supervisor.RoverDetected());
    EXPECT_TRUE(ShowsDetectingLook(*form));
    EXPECT_TRUE(form->ReceiveTimer->isActive()) << "the search goes on";
}

// While the "Send buffer overflow" box was open the link stood still: a hang-up went unnoticed,
// nothing was searched and the status still read "Comms status: OK" with the port closed. The
// box had opened inside a tick (here the greeting of a rover that stopped reading), which held
// the link until it closed. A box runs the event loop as any modal box does; the link now goes
// on inside it, wherever the overflow came from.
TEST(LinkLost, AHangUpWhileTheOverflowBoxIsOpenIsNoticedAndTheSearchGoesOn) {
    // The two cases reach the same overflow from different places: one from a click handler of a
    // detected rover, the other from inside a tick, where the link is busy with its own greeting.
    struct Case {
        const char* Name;
        bool Greeted;  // the rover answered before it stopped reading
        // Fills the transmit buffer until a byte does not fit.
        std::function<void(TFormProbe&, TScriptedDialogs&)> Overflow;
    };
    const Case cases[] = {
        {"from the operator's clicks", true,
         [](TFormProbe& f, TScriptedDialogs& dialogs) {
             // Clicking ends at the first refused byte. The limit of 25 keeps the loop finite
             // should nothing be refused, and the message check after the call then fails.
             for (int click = 0; click < 25 && f.Link.Counts().Refused == 0; ++click) {
                 QTest::mouseClick(f.ResetPositionBtn, Qt::LeftButton);
             }
             WaitUntil([&] { return !dialogs.Messages.empty(); }, Patience);
         }},
        {"inside the greeting of a tick", false,
         [](TFormProbe& f, TScriptedDialogs& dialogs) {
             // Stopped so that no tick can open the port and send the queue while it is being
             // filled.
             f.ReceiveTimer->stop();
             // With the port closed every packet stays queued: twenty fill the buffer.
             for (int width = 1; width <= 20; ++width) {
                 // A slider signals only when its value changes, so each step uses a new width to
                 // get a packet out of it.
                 f.VelocityTrackBar->setValue(width);
             }
             // Ticks run again only now, with the buffer full, so the greeting is what does not
             // fit.
             f.ReceiveTimer->start();
             WaitUntil([&] { return !dialogs.Messages.empty(); }, Patience);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPtyPeer peer;
        TScriptedRover rover(peer, [&c](const TBytes& packet) {
            return c.Greeted ? AnswerGreetingsWith(packet, Greeting) : TBytes{};
        });
        TWindowUnderTest form(NamedPorts({Name(peer)}));
        if (c.Greeted) {
            ASSERT_TRUE(WaitUntil([&] { return form->Supervisor.RoverDetected(); }, Patience));
        }
        TPtyPeer elsewhere;
        rover.Attach(elsewhere);  // the rover stops reading
        // Has to come after the rover has moved away, or it would read the filler. With the line
        // full, the window's bytes stay in its own transmit buffer, which can then overflow.
        ASSERT_GT(peer.FillLine(0xEE), 0u);

        bool searched = false;
        // Called while the box counts as open, so the nested wait plays the part of a modal box's
        // event loop. The link has to drop the port and search again inside it, before the box
        // closes.
        form.Dialogs.OnMessage = [&] {
            // Only the first box hangs the line up; a later one must not do it again or start
            // another wait inside this one.
            if (form.Dialogs.Messages.size() == 1) {
                peer.HangUp();
                searched = WaitUntil(
                    [&] {
                        return !form->Supervisor.PortOpen() &&
                               form->StatusPanels[1]->text() ==
                                   "Comms status: Waiting for device...";
                    },
                    Patience);
            }
        };
        // The box opens and the handler above finishes within this call, so searched is settled
        // when it returns.
        c.Overflow(*form, form.Dialogs);
        ASSERT_FALSE(form.Dialogs.Messages.empty());
        EXPECT_EQ(form.Dialogs.Messages.front().Text, "Send buffer overflow");
        EXPECT_TRUE(searched) << form->StatusPanels[1]->text().toStdString();
        EXPECT_TRUE(ShowsDetectingLook(*form));
    }
}

TEST(LinkLost, AHangUpShowsTheSearchAndTheRoverIsFoundAgainBehindTheSameName) {
    // A name in a temporary directory stays the same while the device behind it changes, which
    // lets the window find the rover again without new options.
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("rover"));
    auto peer = std::make_unique<TPtyPeer>(link);
    TScriptedRover rover(*peer, [](const TBytes& packet) {
        return AnswerGreetingsWith(packet, {0x04, 0x00, 0x00, 0x00, 0x04});
    });
    TWindowUnderTest form(NamedPorts({link}));
    ASSERT_TRUE(WaitUntil([&] { return form->Supervisor.RoverDetected(); }, Patience));
    EXPECT_EQ(form->StatusPanels[0]->text(), "Comms port: " + link);
    // The panel keeps its width and cut long names short; its tooltip gives the whole name.
    EXPECT_EQ(form->StatusPanels[0]->width(), 110);
    EXPECT_EQ(form->StatusPanels[0]->toolTip(), "Comms port: " + link);

    peer->HangUp();
    ASSERT_TRUE(WaitUntil([&] { return !form->Supervisor.PortOpen(); }, Patience));
    EXPECT_EQ(form->StatusPanels[0]->text(), "Comms port: Auto");
    EXPECT_EQ(form->StatusPanels[2]->text(), "Packet mode: ---");
    EXPECT_FALSE(form->Supervisor.RoverDetected());
    EXPECT_TRUE(ShowsDetectingLook(*form));
    // Losing the port and searching for it are separate steps: the look changes with the loss,
    // while this text appears once a later tick has tried the name and failed.
    ASSERT_TRUE(WaitUntil(
        [&] { return form->StatusPanels[1]->text() == "Comms status: Waiting for device..."; },
        Patience))
        << "the next ticks search again";

    // The new peer is built before the assignment destroys the old one, so both exist for a
    // moment, and the name must still lead to the new one afterwards.
    peer = std::make_unique<TPtyPeer>(link);
    // The rover has to follow to the new device, or the greetings sent there would get no answer.
    rover.Attach(*peer);
    ASSERT_TRUE(WaitUntil([&] { return form->Supervisor.RoverDetected(); }, Patience));
    EXPECT_EQ(form->StatusPanels[0]->text(), "Comms port: " + link);
    EXPECT_TRUE(ShowsPortOpenLook(*form));
}

TEST(LinkClosing, ClosingDuringTheGreetingWaitEndsWithoutTouchingThePort) {
    TPtyPeer peer;
    TScriptedRover rover(peer);
    TWindowUnderTest form(NamedPorts({Name(peer)}));
    // Closes the form as the greeting reaches the rover, while the window is still waiting for the
    // answer. It is set after the form exists, and in time, because no tick runs before the wait
    // below.
    rover.OnPacket = [&](const TBytes&) { form.Form->close(); };
    ASSERT_TRUE(WaitUntil([&] { return form->IsClosing(); }, Patience));
    // Longer than the second or so between greetings, so a tick that went on after the close would
    // show up as a second packet.
    PumpEventsFor(1500ms);
    EXPECT_EQ(rover.Packets.size(), 1u) << "no tick greets after the close";
    EXPECT_FALSE(form->ReceiveTimer->isActive());
    EXPECT_FALSE(form->ComPort->IsOpen());
    TCOMPort other;
    EXPECT_TRUE(other.Open(Name(peer), 115200)) << "the device was let go at the close";
}

TEST(LinkClosing, ClosingDuringAnyStatusTextOfOpenEndsTheSearchThere) {
    // In each round the form closes at another text of opening the port. The last, "OK", is the
    // case where the port is already open and has to be closed again.
    for (const QString& step : {QStringLiteral("Comms status: Opening port..."),
                                QStringLiteral("Comms status: Getting state..."),
                                QStringLiteral("Comms status: Setting state..."),
                                QStringLiteral("Comms status: Setting time outs..."),
                                QStringLiteral("Comms status: OK")}) {
        TPtyPeer peer;
        // The same port is named twice on purpose: a search that carried on after the close would
        // try the second entry and replace the text checked below.
        TWindowUnderTest form(NamedPorts({Name(peer), Name(peer)}));
        // Runs on every pass of the event loop, so also inside each status text's pump.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (form->StatusPanels[1]->text() == step) {
                form.Form->close();
            }
        });
        watch.start();
        ASSERT_TRUE(WaitUntil([&] { return form->IsClosing(); }, Patience)) << step.toStdString();
        // Stopped before events are pumped again, so the form is not closed a second time while
        // the text is still the one watched for.
        watch.stop();
        PumpEventsFor(300ms);
        EXPECT_EQ(form->StatusPanels[1]->text(), step) << "nothing shown after the close";
        EXPECT_FALSE(form->Supervisor.PortOpen()) << step.toStdString();
        EXPECT_FALSE(form->ComPort->IsOpen()) << step.toStdString();
        EXPECT_FALSE(form->ReceiveTimer->isActive()) << step.toStdString();
        // Opening the device from a second port object shows that it was really released, not just
        // marked closed in the window.
        TCOMPort other;
        EXPECT_TRUE(other.Open(Name(peer), 115200)) << step.toStdString();
    }
}
