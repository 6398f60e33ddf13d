// Network ports: addresses as the operator writes them, telnet's escaping and RFC 2217's
// settings, and the station against Debian's ser2net on the loopback serving the simulated
// rover, raw and with RFC 2217: detection, telemetry, an upload, the server stopped and
// started again, and the network's reasons when a port will not open.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <csignal>
#include <vector>

#include "graph/ImageSurface.h"
#include "link/LinkClock.h"
#include "link/NetworkAddress.h"
#include "link/NetworkPort.h"
#include "link/TelnetCodec.h"
#include "protocol/PacketLink.h"
#include "station/GroundStation.h"
#include "station/Headless.h"
#include "support/CapturedStderr.h"
#include "support/HeadlessRows.h"
#include "support/MovingRover.h"
#include "support/Pty.h"
#include "support/Ser2net.h"

namespace {

TEST(NetworkAddress, GoodAddressesReadAsWrittenAndBadOnesSayWhatIsWrong) {
    struct TCase {
        const char* Text;
        const char* Scheme;  // null: refused
        const char* Host;
        int Port;
        const char* Says;  // part of the error
    };
    const TCase cases[] = {
        {"tcp://127.0.0.1:4001", "tcp", "127.0.0.1", 4001, ""},
        {"rfc2217://rover-bench.lab:2000", "rfc2217", "rover-bench.lab", 2000, ""},
        {"RFC2217://host:1", "rfc2217", "host", 1, ""},
        {"tcp://[::1]:65535", "tcp", "::1", 65535, ""},
        {"udp://127.0.0.1:9870", nullptr, nullptr, 0, "unknown scheme \"udp\""},
        {"telnet://host:23", nullptr, nullptr, 0, "unknown scheme \"telnet\""},
        {"/dev/ttyUSB0", nullptr, nullptr, 0, "no network address"},
        {"tcp://host", nullptr, nullptr, 0, "has no port"},
        {"tcp://host:", nullptr, nullptr, 0, "has no port"},
        {"tcp://:4001", nullptr, nullptr, 0, "has no host"},
        {"tcp://host:0", nullptr, nullptr, 0, "the port 0 is out of range"},
        {"tcp://host:65536", nullptr, nullptr, 0, "the port 65536 is out of range"},
        {"tcp://host:4x", nullptr, nullptr, 0, "the port \"4x\" is no number"},
        {"tcp://host:-1", nullptr, nullptr, 0, "is no number"},
        {"tcp://ho st:4001", nullptr, nullptr, 0, "\"ho st\" is no host name"},
        {"tcp://host/path:4001", nullptr, nullptr, 0, "is no host name"},
        {"tcp://a..b:4001", nullptr, nullptr, 0, "is no host name"},
        {"tcp://[::1:4001", nullptr, nullptr, 0, "is malformed"},
        {"tcp://[host]:4001", nullptr, nullptr, 0, "is no IPv6 address"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        QString error;
        const std::optional<TNetworkAddress> read =
            ReadNetworkAddress(QString::fromLatin1(c.Text), DeviceSchemes, error);
        if (c.Scheme == nullptr) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(error.contains(QLatin1String(c.Says))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(read->Scheme, QLatin1String(c.Scheme));
        EXPECT_EQ(read->Host, QLatin1String(c.Host));
        EXPECT_EQ(read->Port, c.Port);
        EXPECT_TRUE(IsNetworkName(NetworkName(*read)));
    }
    EXPECT_FALSE(IsNetworkName(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_FALSE(IsNetworkName(QStringLiteral("COM3")));
}

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values) {
        bytes.append(char(v));
    }
    return bytes;
}

TEST(TelnetCodec, TheByte0xFFIsDoubledOnTheWayOutAndSingledOnTheWayInEvenWhenSplit) {
    EXPECT_EQ(TTelnetCodec::Escape(Bytes({0x04, 0xFF, 0x00, 0xFF, 0xFF})),
              Bytes({0x04, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
    TTelnetCodec codec;
    QByteArray data;
    QByteArray answers;
    codec.Take(Bytes({0x10, 0xFF}), data, answers);
    codec.Take(Bytes({0xFF, 0x01, 0xFF, 0xF1, 0x02}), data, answers);  // IAC NOP carries nothing
    EXPECT_EQ(data, Bytes({0x10, 0xFF, 0x01, 0x02}));
    EXPECT_TRUE(answers.isEmpty());
}

TEST(TelnetCodec, TheServersSettingsAreReadBackAndOptionsAnsweredOnlyOnAChange) {
    TTelnetCodec codec;
    const QByteArray greeting = codec.Greeting();
    EXPECT_TRUE(greeting.startsWith(Bytes({0xFF, 0xFB, 44}))) << "WILL COM-PORT-OPTION";
    QByteArray data;
    QByteArray answers;
    // The server agrees to what was asked, asks for echo and terminal type, and reports
    // 115200 baud (0x0001C200) with a 0xFF-free value, 8 bits, no parity, one stop bit, one
    // report split across two reads.
    codec.Take(Bytes({0xFF, 0xFD, 44,   0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x00, 0xFF, 0xFB,
                      0x01, 0xFF, 0xFD, 24,   0xFF, 0xFA, 44,   101,  0x00, 0x01}),
               data, answers);
    codec.Take(Bytes({0xC2, 0x00, 0xFF, 0xF0, 0xFF, 0xFA, 44,   102, 8,   0xFF, 0xF0, 0xFF, 0xFA,
                      44,   103,  1,    0xFF, 0xF0, 0xFF, 0xFA, 44,  104, 1,    0xFF, 0xF0, 'x'}),
               data, answers);
    EXPECT_TRUE(codec.ComPortAccepted());
    EXPECT_EQ(data, QByteArray("x"));
    EXPECT_EQ(answers, Bytes({0xFF, 0xFD, 0x01, 0xFF, 0xFC, 24}))
        << "DO ECHO, WONT TERMINAL-TYPE; the agreed options are not answered again";
    const TRemoteSettings& s = codec.Reported();
    ASSERT_TRUE(s.Complete());
    EXPECT_EQ(*s.Baud, 115200u);
    EXPECT_EQ(*s.DataBits, 8);
    EXPECT_EQ(*s.Parity, 1);
    EXPECT_EQ(*s.StopBits, 1);

    // A baud rate with 0xFF in it travels escaped both ways.
    const QByteArray request = TTelnetCodec::SetSettings(0x0100FF00);
    EXPECT_TRUE(
        request.startsWith(Bytes({0xFF, 0xFA, 44, 1, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xF0})));
    codec.Take(Bytes({0xFF, 0xFA, 44, 101, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xF0}), data,
               answers);
    EXPECT_EQ(*codec.Reported().Baud, 0x0100FF00u);

    TTelnetCodec refused;
    refused.Greeting();
    refused.Take(Bytes({0xFF, 0xFE, 44}), data, answers);
    EXPECT_TRUE(refused.ComPortRefused());
    EXPECT_FALSE(refused.ComPortAccepted());
}

// Guards a bug: ser2net's own offers (DO COM-PORT-OPTION among them) could arrive before the
// greeting went out; the greeting then asked again for the option already on, which the
// server rightly never answers, and the port was refused as one without RFC 2217.
TEST(TelnetCodec, ServerOffersTakenBeforeTheGreetingStayAgreedAndAreNotAskedAgain) {
    TTelnetCodec codec;
    QByteArray data;
    QByteArray answers;
    codec.Take(Bytes({0xFF, 0xFB, 0x03, 0xFF, 0xFD, 0x03, 0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x00, 0xFF,
                      0xFD, 44}),
               data, answers);
    EXPECT_EQ(answers, Bytes({0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x03, 0xFF, 0xFB, 0x00, 0xFF, 0xFD,
                              0x00, 0xFF, 0xFB, 44}));
    EXPECT_TRUE(codec.ComPortAccepted());
    EXPECT_TRUE(codec.Greeting().isEmpty()) << "everything it would ask for is already on";
    EXPECT_TRUE(codec.ComPortAccepted());
}

// A hostile server: garbage of every kind, and a subnegotiation that never ends, held in a
// few bytes rather than in all the server sends.
TEST(TelnetCodec, GarbageFromTheServerNeverCrashesAndTheDataAfterItFlows) {
    TTelnetCodec codec;
    codec.Greeting();
    QByteArray data;
    QByteArray answers;
    uint32_t seed = 7;
    QByteArray garbage;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage.append(char(seed >> 16));
    }
    codec.Take(garbage, data, answers);
    EXPECT_LE(data.size(), garbage.size());
    data.clear();
    codec.Take(Bytes({0xFF, 0xF0, 0xFF, 0xFA, 44, 101}), data, answers);  // settle, then SB
    codec.Take(QByteArray(1 << 20, 'z'), data, answers);
    codec.Take(Bytes({0xFF, 0xF0, 0x09, 0x76}), data, answers);
    EXPECT_EQ(data, Bytes({0x09, 0x76}));
}

// The statuses one Open shows.
struct TShownStatus {
    explicit TShownStatus(TDevicePort& port) {
        QObject::connect(&port, &TDevicePort::StatusShown,
                         [this](const QString& text, const QString& detail) {
                             Texts << text;
                             Detail = detail;
                         });
    }
    QStringList Texts;
    QString Detail;
};

// The simulated rover on its pseudo-terminal, served by ser2net.
struct Ser2netRover : ::testing::Test {
    Ser2netRover() : Server(std::make_unique<TSer2net>(Rover.PortName())) {
        EXPECT_TRUE(Server->Start()) << Server->Error().toStdString();
    }

    QTemporaryDir Dir;
    TMovingRover Rover;
    std::unique_ptr<TSer2net> Server;
};

TEST_F(Ser2netRover, RFC2217SetsTheLinksSettingsOnTheRemotePortAndReadsThemBack) {
    TNetworkPort port;
    TShownStatus shown(port);
    ASSERT_TRUE(port.Open(Server->TelnetAddress(), 115200)) << shown.Detail.toStdString();
    EXPECT_EQ(shown.Texts, (QStringList{"Comms status: Opening port...",
                                        "Comms status: Setting state...", "Comms status: OK"}));
    const TRemoteSettings& s = port.RemoteSettings();
    ASSERT_TRUE(s.Complete());
    EXPECT_EQ(*s.Baud, 115200u) << "the server's device starts at 9600";
    EXPECT_EQ(*s.DataBits, 8);
    EXPECT_EQ(*s.Parity, TTelnetCodec::ParityNone);
    EXPECT_EQ(*s.StopBits, TTelnetCodec::OneStopBit);
    EXPECT_TRUE(shown.Detail.contains("115200 baud, 8 data bits, no parity, one stop bit"))
        << shown.Detail.toStdString();
}

// A run without a window on `address` records every sample the rover sent, in order. The run
// is stopped as the operator stops it, by a signal, once the rover has streamed 1000 samples
// (about 2 s), however long finding the rover took on a loaded machine; its own time limit
// only ends a run that never gets there.
void RecordsEverySample(Ser2netRover& t, const QString& address) {
    TCapturedStderr progress;
    TRunOptions live;
    live.Ports = {address};
    live.TelemetryFile = t.Dir.filePath(QStringLiteral("live.csv"));
    live.Seconds = 60;
    QTimer streamed;
    streamed.setInterval(10);
    QObject::connect(&streamed, &QTimer::timeout, [&] {
        if (ExpectedMotionRows(t.Rover.SentSoFar()).size() >= 1000) {
            streamed.stop();
            std::raise(SIGINT);
        }
    });
    streamed.start();
    ASSERT_EQ(RunHeadless(live), 0) << progress.Text().toStdString();
    EXPECT_TRUE(progress.Text().contains("link connected")) << progress.Text().toStdString();

    const QStringList recorded = WithoutTimes(CsvLines(live.TelemetryFile).mid(1));
    const QStringList expected = ExpectedMotionRows(t.Rover.SentSoFar());
    ASSERT_GT(recorded.size(), 300) << "most of the 1000 streamed";
    ASSERT_GE(expected.size(), recorded.size());
    EXPECT_EQ(recorded, expected.mid(0, recorded.size())) << "every sample, in order";
}

TEST_F(Ser2netRover, TheStationRecordsEveryTelemetrySampleOverRawTcp) {
    RecordsEverySample(*this, Server->RawAddress());
}

TEST_F(Ser2netRover, TheStationRecordsEveryTelemetrySampleOverRFC2217) {
    RecordsEverySample(*this, Server->TelnetAddress());
}

TEST_F(Ser2netRover, ACoefficientSetUploadedOverRFC2217ReadsBackAsSent) {
    TRunOptions options;
    options.Ports = {Server->TelnetAddress()};
    options.CoefficientFile = WriteCoefficientSet(Dir, "set.txt");
    TCapturedStderr said;
    EXPECT_EQ(RunHeadless(options), 0) << said.Text().toStdString();
    EXPECT_TRUE(said.Text().contains("every read-back matches")) << said.Text().toStdString();
}

TEST_F(Ser2netRover, TheServerStoppedLosesTheLinkAndStartedAgainTheRoverIsFoundAgain) {
    for (const QString& address : {Server->RawAddress(), Server->TelnetAddress()}) {
        SCOPED_TRACE(address.toStdString());
        TImageSurface velocity, position, comms;
        TStationOptions options;
        options.Ports = {address};
        options.Surfaces = {&velocity, &position, &comms};
        TGroundStation station(std::move(options));
        TShownStatus shown(station.Port());
        station.Supervisor.Start();
        ASSERT_TRUE(WaitUntil([&] { return station.Supervisor.RoverDetected(); }))
            << shown.Detail.toStdString();

        Server->Stop();
        ASSERT_TRUE(WaitUntil([&] {
            return !station.Supervisor.PortOpen() &&
                   shown.Texts.endsWith(QStringLiteral("Comms status: Connection refused"));
        })) << shown.Texts.join('\n').toStdString();

        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
        EXPECT_TRUE(WaitUntil([&] { return station.Supervisor.RoverDetected(); }))
            << shown.Texts.join('\n').toStdString();
        EXPECT_EQ(station.Supervisor.CurrentPortName(), address);
        station.Release();
    }
}

TEST_F(Ser2netRover, RFC2217ToARawPortIsRefusedAsSettingsTheServerDoesNotTake) {
    TNetworkPort port;
    port.SetWait(500);
    TShownStatus shown(port);
    EXPECT_FALSE(port.Open(Server->RawAsTelnet(), 115200));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(shown.Texts.last(), "Comms status: Settings refused by the server");
    EXPECT_TRUE(shown.Detail.contains("use tcp://")) << shown.Detail.toStdString();
}

// A telnet server that takes the serial port option and reports `baud` whatever is asked.
class TStubbornServer : public QTcpServer {
public:
    explicit TStubbornServer(uint32_t baud) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, [this, baud] {
            QTcpSocket* client = nextPendingConnection();
            client->write(Bytes({0xFF, 0xFD, 44}));
            connect(client, &QTcpSocket::readyRead, [client, baud] {
                if (client->readAll().contains(Bytes({0xFF, 0xFA, 44, 4}))) {
                    client->write(
                        Bytes({0xFF, 0xFA, 44, 101, int(baud >> 24), int(baud >> 16) & 255,
                               int(baud >> 8) & 255, int(baud & 255), 0xFF, 0xF0}));
                    client->write(
                        Bytes({0xFF, 0xFA, 44,   102,  7,    0xFF, 0xF0, 0xFF, 0xFA, 44,  103,
                               3,    0xFF, 0xF0, 0xFF, 0xFA, 44,   104,  1,    0xFF, 0xF0}));
                }
            });
        });
    }
};

TEST(NetworkPortOpen, EachFailureShowsTheNetworksReasonAndLeavesThePortClosed) {
    // Nothing listens on a free port: refused.
    const uint16_t nothing = FreeLoopbackPort();
    // A listener that accepts nothing and whose backlog is full answers no more connections:
    // the next one waits and times out, all on the loopback.
    QTcpServer full;
    full.setListenBacklogSize(0);
    ASSERT_TRUE(full.listen(QHostAddress::LocalHost, 0));
    full.pauseAccepting();
    std::vector<std::unique_ptr<QTcpSocket>> queued;
    for (int i = 0; i < 4; ++i) {
        queued.push_back(std::make_unique<QTcpSocket>());
        queued.back()->connectToHost(QHostAddress::LocalHost, full.serverPort());
    }
    // A label longer than 63 letters is no host name the resolver asks anyone about.
    const QString unknownHost = QString(64, 'x') + QStringLiteral(".invalid");
    TStubbornServer stubborn(9600);
    struct TCase {
        QString Address;
        const char* Status;
        const char* Says;
    };
    const TCase cases[] = {
        {QStringLiteral("tcp://127.0.0.1:%1").arg(nothing), "Comms status: Connection refused",
         "refused the connection"},
        {QStringLiteral("rfc2217://127.0.0.1:%1").arg(nothing), "Comms status: Connection refused",
         "is ser2net running"},
        {QStringLiteral("tcp://%1:4001").arg(unknownHost), "Comms status: Host not found",
         "is not known"},
        {QStringLiteral("rfc2217://127.0.0.1:%1").arg(stubborn.serverPort()),
         "Comms status: Settings refused by the server",
         "set 9600 baud, 7 data bits, even parity, one stop bit instead of 115200"},
        {QStringLiteral("udp://127.0.0.1:4001"), "Comms status: Bad address", "unknown scheme"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Address.toStdString());
        TNetworkPort port;
        port.SetWait(1000);
        TShownStatus shown(port);
        EXPECT_FALSE(port.Open(c.Address, 115200));
        EXPECT_FALSE(port.IsOpen());
        ASSERT_FALSE(shown.Texts.isEmpty());
        EXPECT_EQ(shown.Texts.last(), QLatin1String(c.Status));
        EXPECT_TRUE(shown.Detail.contains(QLatin1String(c.Says))) << shown.Detail.toStdString();
    }
    // Timed out: the wait ends on time with the window's events running meanwhile.
    ASSERT_TRUE(WaitUntil([&] {
        return queued.front()->state() == QAbstractSocket::ConnectedState;
    })) << "the backlog's one place is taken";
    TNetworkPort port;
    port.SetWait(300);
    TShownStatus shown(port);
    EXPECT_FALSE(port.Open(QStringLiteral("tcp://127.0.0.1:%1").arg(full.serverPort()), 115200));
    EXPECT_EQ(shown.Texts.last(), "Comms status: Timed out");
    EXPECT_TRUE(shown.Detail.contains("did not answer within 0.3 s")) << shown.Detail.toStdString();
}

// A server that accepts and then reads nothing: the link's transmit queue fills and says so,
// and no write waits for the network.
TEST(NetworkPortWrite, AServerThatStopsReadingFillsTheTransmitQueueWithoutBlocking) {
    QTcpServer deaf;
    deaf.setMaxPendingConnections(1);
    ASSERT_TRUE(deaf.listen(QHostAddress::LocalHost, 0));
    std::unique_ptr<QTcpSocket> accepted;
    QObject::connect(&deaf, &QTcpServer::newConnection, [&] {
        accepted.reset(deaf.nextPendingConnection());
        accepted->setReadBufferSize(1);  // takes one byte from the network, then no more
        accepted->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    });
    TNetworkPort port;
    ASSERT_TRUE(port.Open(QStringLiteral("tcp://127.0.0.1:%1").arg(deaf.serverPort()), 115200));
    ASSERT_TRUE(WaitUntil([&] { return accepted != nullptr; }));
    TPacketLink link(SystemLinkClock());
    link.SetPort(&port);
    int overflows = 0;
    QObject::connect(&link, &TPacketLink::Overflow, [&overflows] { ++overflows; });
    for (int sent = 0; overflows == 0 && sent < 2'000'000; ++sent) {
        link.SendPacket(0x20, 1, 2, 3);
        if (sent % 1000 == 0) {
            QCoreApplication::processEvents();
        }
    }
    EXPECT_GT(overflows, 0);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_GT(port.BytesToWrite(), 0u);
}

}  // namespace
