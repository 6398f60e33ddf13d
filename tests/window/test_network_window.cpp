// The network in the window: Port > Network Port... reaches the simulated rover through ser2net
// and shows the round trip, a slow link says so, a bad address is refused in a box, and
// File > Publish Telemetry... feeds a listener on the loopback.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include "sim/RoverHost.h"
#include "support/Pty.h"
#include "support/Ser2net.h"
#include "support/WindowFixture.h"

namespace {

using namespace std::chrono_literals;

// The menu is never opened on screen, so its signal is emitted by hand to run whatever prepares
// the entries. The network entry is taken to be the last one; the first test below checks that by
// its object name.
QAction* NetworkPortItem(TFormProbe& f) {
    emit f.MenuPort->aboutToShow();
    return f.MenuPort->actions().back();
}

TEST(NetworkPortWindow, TheNetworkPortDialogReachesTheRoverThroughSer2netAndShowsTheRoundTrip) {
    TRoverHost rover;
    std::string error;
    ASSERT_TRUE(rover.Start(&error)) << error;
    // Needs the rover already started, as ser2net is given the name of the port the rover opened.
    TSer2net server(QString::fromStdString(rover.PortName()));
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QString address = server.TelnetAddress();

    TWindowUnderTest window;
    TFormProbe& f = *window;
    // The port is whatever follows the last colon, so the colon after the scheme does no harm: a
    // text ending in ":4001" gives 4001.
    const int port = address.section(':', -1).toInt();
    // Has to be set before the entry is triggered, because the dialog takes its answer from here
    // instead of from an operator.
    window.Dialogs.AddressAnswer = {QStringLiteral("rfc2217"), QStringLiteral("127.0.0.1"), port};
    QAction* item = NetworkPortItem(f);
    EXPECT_EQ(item->objectName(), "PortNetworkPort");
    item->trigger();
    ASSERT_EQ(window.Dialogs.AddressesAsked.size(), 1u);
    EXPECT_EQ(window.Dialogs.AddressesAsked[0].Title, "Network Port");
    EXPECT_EQ(window.Dialogs.AddressesAsked[0].Kinds, (QStringList{"tcp", "rfc2217"}));
    // The kind, host and port answered separately must come together as the same address the
    // server reported.
    EXPECT_EQ(f.Supervisor.ChosenPorts(), QStringList{address});

    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s))
        << f.StatusPanels[1]->toolTip().toStdString();
    EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: " + address);
    // Waited for separately, since the rover can be detected before a round trip is in the
    // tooltip.
    ASSERT_TRUE(WaitUntil([&] { return f.StatusPanels[1]->toolTip().contains("Round trip:"); }));
    const QString tip = f.StatusPanels[1]->toolTip();
    EXPECT_TRUE(tip.contains("115200 baud, 8 data bits, no parity, one stop bit"))
        << tip.toStdString();
    EXPECT_EQ(f.StatusPanels[1]->text(), "Comms status: OK") << "the loopback is fast";
    bool ticked = false;
    // Emitted again so that the menu reflects the port chosen since it was last prepared.
    emit f.MenuPort->aboutToShow();
    for (QAction* entry : f.MenuPort->actions()) {
        // Compares only the start of the entry, which may carry more text after the address.
        ticked = ticked || (entry->text().startsWith(address) && entry->isChecked());
    }
    EXPECT_TRUE(ticked) << "the network port is listed, ticked";
}

// Answers the greeting 150 ms late, as a rover far away would.
class TFarRover : public QTcpServer {
public:
    // Port 0 lets the system pick a free one; the test reads it back with serverPort().
    TFarRover() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, [this] {
            QTcpSocket* client = nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, [client] {
                // The length is given because the greeting contains zero bytes: without it the
                // array would end after the first byte, and any data with a 4 in it would count as
                // a greeting.
                if (client->readAll().contains(QByteArray("\x04\x00\x00\x00\x04", 5))) {
                    // The socket is the timer's context, so if it is destroyed within the 150 ms
                    // the answer is dropped and not written to a dead object.
                    QTimer::singleShot(150, client, [client] {
                        client->write(QByteArray("\x09\x76\x01\x04\x7A", 5));
                    });
                }
            });
        });
    }
};

// The answer is held back 150 ms, which puts the round trip above the 100 ms limit however fast
// the loopback is.
TEST(NetworkPortWindow, ARoundTripAbove100MillisecondsIsShownInTheStatus) {
    TFarRover far;
    TWindowUnderTest window;
    TFormProbe& f = *window;
    window.Dialogs.AddressAnswer = {QStringLiteral("tcp"), QStringLiteral("127.0.0.1"),
                                    int(far.serverPort())};
    NetworkPortItem(f)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s));
    ASSERT_TRUE(WaitUntil([&] {
        return f.StatusPanels[1]->text().startsWith("Comms status: Slow link (");
    })) << f.StatusPanels[1]->text().toStdString();
    const QString tip = f.StatusPanels[1]->toolTip();
    EXPECT_TRUE(tip.contains("commands to the motors arrive late")) << tip.toStdString();
    // Over plain tcp the tooltip refers to the server's serial settings, where the rfc2217 link
    // above lists baud rate and framing.
    EXPECT_TRUE(tip.contains("server's own serial settings apply")) << tip.toStdString();
}

TEST(NetworkPortWindow, ABadAddressIsRefusedInABoxAndACancelChangesNothing) {
    TWindowUnderTest window;
    TFormProbe& f = *window;
    NetworkPortItem(f)->trigger();  // no answer: cancelled
    EXPECT_TRUE(f.Supervisor.ChosenPorts().isEmpty());
    EXPECT_TRUE(window.Dialogs.Messages.empty());

    // The space makes the host name invalid while the port is in range, so the message can only be
    // about the host.
    window.Dialogs.AddressAnswer = {QStringLiteral("tcp"), QStringLiteral("bench pc"), 4001};
    NetworkPortItem(f)->trigger();
    EXPECT_TRUE(f.Supervisor.ChosenPorts().isEmpty());
    ASSERT_EQ(window.Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(window.Dialogs.Messages[0].Text.contains("\"bench pc\" is no host name"))
        << window.Dialogs.Messages[0].Text.toStdString();
}

TEST(PublishingWindow, PublishTelemetrySendsTheRoversSamplesUntilStopped) {
    TRoverHost rover;
    std::string error;
    ASSERT_TRUE(rover.Start(&error)) << error;
    QUdpSocket listener;
    // Bound before publishing starts, so the port is known for the dialog's answer and the first
    // datagrams already have a receiver.
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    int datagrams = 0;
    QObject::connect(&listener, &QUdpSocket::readyRead, [&] {
        while (listener.hasPendingDatagrams()) {
            // Adds 1 for a datagram that opens with the timestamp field and 0 for anything else,
            // so only samples in the expected form are counted.
            datagrams += listener.receiveDatagram().data().startsWith("{\"timestamp\":");
        }
    });
    TFormOptions options;
    options.Ports = {QString::fromStdString(rover.PortName())};
    TWindowUnderTest window(options);
    TFormProbe& f = *window;
    EXPECT_FALSE(f.FileStopPublishing->isEnabled());
    window.Dialogs.AddressAnswer = {QStringLiteral("udp"), QStringLiteral("127.0.0.1"),
                                    int(listener.localPort())};
    f.FilePublishTelemetry->trigger();
    EXPECT_EQ(window.Dialogs.AddressesAsked.at(0).Title, "Publish Telemetry");
    EXPECT_EQ(window.Dialogs.AddressesAsked.at(0).Port, 9870) << "PlotJuggler's port is proposed";
    EXPECT_TRUE(f.FileStopPublishing->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s));
    f.AcquisitionStartBtn->click();
    ASSERT_TRUE(WaitUntil([&] { return datagrams > 50; }, 20s));

    // The sample counts in the tooltip are read after the menu's signal, as an operator would see
    // them on opening the menu.
    emit f.MenuFile->aboutToShow();
    EXPECT_TRUE(f.FileStopPublishing->toolTip().contains("samples sent, 0 dropped"))
        << f.FileStopPublishing->toolTip().toStdString();
    f.FileStopPublishing->trigger();
    EXPECT_FALSE(f.FileStopPublishing->isEnabled());
    // Lets datagrams sent before the stop arrive and be counted first. Without this pause a late
    // one would raise the count afterwards and look like publishing that went on.
    PumpEventsFor(100ms);
    const int stoppedAt = datagrams;
    PumpEventsFor(200ms);
    EXPECT_EQ(datagrams, stoppedAt) << "nothing after Stop Publishing";
}

}  // namespace
