// Telemetry published as JSON datagrams, as PlotJuggler's UDP server reads them: the form of one
// datagram, and a listener on the loopback that receives one datagram per sample of the
// simulated rover, with the values of its packets.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "recording/TelemetryPublisher.h"
#include "station/Headless.h"
#include "support/CapturedStderr.h"
#include "support/HeadlessRows.h"
#include "support/MovingRover.h"

namespace {

// Each case sets a few fields of a row and leaves the rest empty, so the expected text proves that
// unset fields leave no key behind. The comparison is byte for byte, which also fixes the key
// order and the number format.
TEST(TelemetryDatagram, OneObjectWithTheTimestampInSecondsAndOnlyTheSamplesValues) {
    using namespace std::chrono;
    // 1767500000123456 microseconds are 1767500000.123456 s, so the six decimals in the datagram
    // keep the whole of this time.
    const system_clock::time_point at{microseconds(1767500000123456)};
    TTelemetryRow velocity;
    velocity.RefVelocity = 120;
    velocity.Velocity = -118;
    TTelemetryRow position;
    position.Position = 32767;
    TTelemetryRow channel;
    channel.Frequency2 = 125;
    // A zero is a value like another here: the expected text holds "a2":0, so a set field must not
    // be judged by being nonzero.
    channel.Amplitude2 = 0;
    channel.Phase2 = -1.5707963;
    struct TCase {
        const char* What;
        TTelemetryRow Sample;
        const char* Datagram;
    };
    const TCase cases[] = {
        {"a velocity sample", velocity,
         R"({"timestamp":1767500000.123456,"ref_velocity":120,"velocity":-118})"},
        {"a position without its reference", position,
         R"({"timestamp":1767500000.123456,"position":32767})"},
        {"a receiver channel", channel,
         R"({"timestamp":1767500000.123456,"f2":125,"a2":0,"phase2_rad":-1.570796})"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const QByteArray datagram = TTelemetryPublisher::Datagram(c.Sample, at);
        EXPECT_EQ(datagram.toStdString(), c.Datagram);
        QJsonParseError error{};
        EXPECT_TRUE(QJsonDocument::fromJson(datagram, &error).isObject())
            << error.errorString().toStdString();
    }
}

// The motion row of a datagram, as the telemetry CSV writes it without its time.
QString MotionRowOf(const QJsonObject& sample) {
    QStringList cells;
    for (const char* name : {"ref_velocity", "velocity", "ref_position", "position", "f1", "a1",
                             "phase1_rad", "f2", "a2", "phase2_rad"}) {
        const QJsonValue value = sample.value(QLatin1String(name));
        // A missing key becomes an empty cell, which keeps the ten columns lined up with the CSV:
        // a sample with only velocities 120 and -118 gives "120,-118,,,,,,,,".
        cells << (value.isUndefined() ? QString() : QString::number(value.toInt()));
    }
    return cells.join(',');
}

TEST(TelemetryPublishing, ALoopbackListenerReceivesOneDatagramPerSampleWithTheRoversValues) {
    TMovingRover rover;

    QUdpSocket listener;
    // Port 0 lets the system pick a free port; localPort() then tells the publisher where to send.
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    // Datagrams wait in the socket until the event loop runs the reader. The 1 MiB buffer gives
    // them room, since one lost datagram would break the equality below.
    listener.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
    QStringList received;
    double lastTime = 0;
    bool timesRise = true;
    QObject::connect(&listener, &QUdpSocket::readyRead, [&] {
        // One readyRead may stand for several datagrams, so the queue is drained each time.
        while (listener.hasPendingDatagrams()) {
            const QJsonObject sample =
                QJsonDocument::fromJson(listener.receiveDatagram().data()).object();
            const double time = sample.value(QLatin1String("timestamp")).toDouble();
            timesRise = timesRise && time >= lastTime;
            lastTime = time;
            received << MotionRowOf(sample);
        }
    });

    QTemporaryDir dir;
    TRunOptions live;
    live.Ports = {rover.PortName()};
    live.PublishAddress = QStringLiteral("udp://127.0.0.1:%1").arg(listener.localPort());
    live.TelemetryFile = dir.filePath(QStringLiteral("live.csv"));
    live.Seconds = 1.5;
    TCapturedStderr said;
    ASSERT_EQ(RunHeadless(live), 0) << said.Text().toStdString();
    rover.Stop();
    // Delivers datagrams still waiting in the socket before the lists are compared.
    QCoreApplication::processEvents();

    const QStringList recorded = WithoutTimes(CsvLines(live.TelemetryFile).mid(1));
    // Keeps the equality below from passing on two empty or very short lists.
    ASSERT_GT(recorded.size(), 300);
    EXPECT_EQ(received, recorded) << "one datagram per sample the CSV holds";
    // The rover may have sent more than the run took in, so the expected rows are cut to the
    // number received.
    EXPECT_EQ(received, ExpectedMotionRows(rover.SentSoFar()).mid(0, received.size()));
    EXPECT_TRUE(timesRise);
    // Ten seconds either way is loose, but a time in milliseconds or on another clock would miss
    // it by far.
    EXPECT_NEAR(lastTime, double(QDateTime::currentMSecsSinceEpoch()) / 1000, 10);
    EXPECT_TRUE(said.Text().contains(QStringLiteral("%1 samples published to %2, 0 dropped")
                                         .arg(received.size())
                                         .arg(live.PublishAddress)
                                         .toUtf8()))
        << said.Text().toStdString();
}

}  // namespace
