// The link under stress: closing the window in the middle of an acquisition at full line rate
// and with a modal box open inside a tick, and a port that another program holds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "graph/MyGraph.h"
#include "link/COMPort.h"
#include "sim/RoverHost.h"
#include "support/CapturedStderr.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"

using namespace std::chrono_literals;

namespace {

using Form = TFormProbe;

// The ticks run inside the waits of these tests; a busy machine needs time.
constexpr auto Patience = 60s;

TFormOptions NamedPorts(const QStringList& ports) {
    TFormOptions options;
    options.Ports = ports;
    return options;
}

// Runs `action` once, inside the tick, right after the next packet the tick hands on.
void InsideTheNextTick(Form& f, std::function<void()> action) {
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&f.Supervisor, &TLinkSupervisor::PacketReady, [once, action] {
        QObject::disconnect(*once);
        action();
    });
}

// The simulated rover streaming at the full line rate, and the window connected to it on the
// Control page with an acquisition running.
struct TAcquiringAtFullRate {
    TAcquiringAtFullRate() {
        TRoverHostOptions options;
        options.Rover.LineRate = true;
        Rover = std::make_unique<TRoverHost>(options);
        std::string error;
        Started = Rover->Start(&error);
        EXPECT_TRUE(Started) << error;
        Window = std::make_unique<TWindowUnderTest>(
            NamedPorts({QString::fromStdString(Rover->PortName())}));
    }
    // Starts the acquisition once the rover is detected; `action` runs inside a tick once
    // the graphs are being fed. A window slower than the line (a sanitizer build) may stay in
    // one tick for as long as bytes keep coming, so nothing here waits between ticks for that.
    bool AcquireThen(std::function<void()> action) {
        Form& f = **Window;
        if (!Started || !WaitUntil([&] { return f.Supervisor.RoverDetected(); }, Patience)) {
            return false;
        }
        f.PageControl->setCurrentIndex(0);
        QTest::mouseClick(f.AcquisitionStartBtn, Qt::LeftButton);
        const int start = f.PositionGraph->WriteIndex;
        QObject::connect(&Fed, &QTimer::timeout, [this, &f, start, action] {
            if (f.PositionGraph->WriteIndex != start && f.Memo->Text().count('\n') >= 20) {
                Fed.stop();
                InsideTheNextTick(f, action);
            }
        });
        Fed.start(1);
        return true;
    }

    std::unique_ptr<TRoverHost> Rover;
    std::unique_ptr<TWindowUnderTest> Window;
    bool Started = false;
    QTimer Fed;
};

// After a close: no tick runs again, and the device is free for the next program.
void ExpectClosedAndLetGo(Form& f, const QString& device) {
    EXPECT_TRUE(f.IsClosing());
    EXPECT_FALSE(f.ReceiveTimer->isActive());
    EXPECT_FALSE(f.ComPort->IsOpen());
    const uint64_t bytesIn = f.Link.Counts().BytesIn;
    PumpEventsFor(300ms);
    EXPECT_EQ(f.Link.Counts().BytesIn, bytesIn) << "nothing is read after the close";
    EXPECT_FALSE(f.ReceiveTimer->isActive());
    TCOMPort other;
    EXPECT_TRUE(other.Open(device, 115200)) << "the device was let go at the close";
}

}  // namespace

TEST(ClosingMidAcquisition, AtFullLineRateInsideATickEndsCleanlyAndTheWindowCanGo) {
    TAcquiringAtFullRate link;
    Form& f = **link.Window;
    ASSERT_TRUE(link.AcquireThen([&f] { f.Form.close(); }));
    ASSERT_TRUE(WaitUntil([&] { return f.IsClosing(); }, Patience));
    ExpectClosedAndLetGo(f, QString::fromStdString(link.Rover->PortName()));
    link.Window.reset();  // the rover keeps streaming while the window goes
    PumpEventsFor(200ms);
}

TEST(ClosingWithABoxOpen, EndsCleanlyWhereverTheBoxWasShown) {
    struct Case {
        const char* Name;
        // Inside a tick, leads the window to a modal box; the box closes the window.
        std::function<void(Form&, TScriptedDialogs&)> ShowBox;
    };
    const Case cases[] = {
        {"an invalid coefficient",
         [](Form& f, TScriptedDialogs&) {
             f.Coefficients.GBtnClick();
             f.b0Edit->setText(QStringLiteral("not a number"));
             QTest::mouseClick(f.GOkBtn, Qt::LeftButton);
         }},
        {"a refused packet dump",
         [](Form& f, TScriptedDialogs& dialogs) {
             dialogs.SaveAnswer = QStringLiteral("/dorvik-no-such-folder/log.csv");
             QTest::mouseClick(f.DumpBtn, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TAcquiringAtFullRate link;
        Form& f = **link.Window;
        TScriptedDialogs& dialogs = link.Window->Dialogs;
        dialogs.OnMessage = [&f] { f.Form.close(); };
        ASSERT_TRUE(link.AcquireThen([&] { c.ShowBox(f, dialogs); }));
        ASSERT_TRUE(WaitUntil([&] { return f.IsClosing(); }, Patience));
        EXPECT_EQ(dialogs.Messages.size(), 1u);
        ExpectClosedAndLetGo(f, QString::fromStdString(link.Rover->PortName()));
        link.Window.reset();
        PumpEventsFor(100ms);
    }
}

// The box of an overflow inside a tick waits for the tick to end (a box inside it would hold
// the link still); closing in that box then ends the window cleanly.
TEST(ClosingWithABoxOpen, AnOverflowInsideAStatusTextOfOpenShowsItsBoxAfterTheTick) {
    TPtyPeer peer;
    const QString device = peer.PortName();
    TWindowUnderTest window(NamedPorts({device}));
    Form& f = *window;
    f.ReceiveTimer->stop();
    // With no port open every packet stays queued: twenty fill the 100-byte buffer.
    for (int width = 1; width <= 20; ++width) {
        f.VelocityTrackBar->setValue(width);
    }
    ASSERT_EQ(f.Link.Transmit().TxLength, 100u);
    window.Dialogs.OnMessage = [&] { f.Form.close(); };
    QTimer operatorMoves;  // runs on every pass of the event loop, also inside Open's pumps
    operatorMoves.setInterval(0);
    QObject::connect(&operatorMoves, &QTimer::timeout, [&] {
        if (!f.IsClosing() && f.StatusPanels[1]->text() == "Comms status: Getting state...") {
            f.VelocityTrackBar->setValue(f.VelocityTrackBar->value() + 1);
        }
    });
    operatorMoves.start();
    f.ReceiveTimer->start();
    ASSERT_TRUE(WaitUntil([&] { return f.IsClosing(); }, Patience));
    operatorMoves.stop();
    EXPECT_EQ(window.Dialogs.Messages.size(), 1u) << "one box for the bytes that did not fit";
    EXPECT_EQ(window.Dialogs.Messages.front().Text, "Send buffer overflow");
    EXPECT_EQ(f.StatusPanels[1]->text(), "Comms status: OK") << "the tick opened the port";
    ExpectClosedAndLetGo(f, device);
}

TEST(PortHeldElsewhere, IsWaitedForOnEverySearchAndTakenOnceFreed) {
    TPtyPeer peer;
    const QString device = peer.PortName();
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("rover"));
    ASSERT_TRUE(QFile::link(device, link));
    for (const QString& name : {device, link}) {
        SCOPED_TRACE(name.toStdString());
        // Another program has the device open and locked.
        const int held = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

        TCapturedStderr stderrText;
        TWindowUnderTest window(NamedPorts({name}));
        Form& f = *window;
        int tries = 0;
        QTimer watch;
        watch.setInterval(0);
        QString last;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QString text = f.StatusPanels[1]->text();
            if (text != last && text == "Comms status: Opening port...") {
                ++tries;
            }
            last = text;
        });
        watch.start();
        ASSERT_TRUE(WaitUntil([&] { return tries >= 3; }, Patience)) << "a new try every search";
        EXPECT_FALSE(f.Supervisor.PortOpen());
        EXPECT_FALSE(f.ComPort->IsOpen());
        ASSERT_TRUE(WaitUntil(
            [&] { return f.StatusPanels[1]->text() == "Comms status: Port in use"; }, Patience));
        EXPECT_EQ(f.StatusPanels[1]->toolTip(),
                  QStringLiteral("Cannot open %1: another program is using it.").arg(name));
        EXPECT_EQ(stderrText.Text().count("another program is using it"), 1)
            << "told once, not once per search";
        EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: Auto");

        ::close(held);
        ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.PortOpen(); }, Patience));
        EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: " + name);
        EXPECT_TRUE(f.ComPort->IsOpen());
    }
}
