#pragma once

// The rover's telemetry sent live to other tools: every sample as one UDP datagram holding a
// JSON object, as PlotJuggler's UDP server reads it with its JSON protocol: "timestamp" in
// seconds since the epoch, then the sample's values under the telemetry CSV's column names,
// e.g. {"timestamp":1767500000.123456,"ref_velocity":120,"velocity":118}. Sending never waits:
// a datagram the system will not take now is dropped and counted.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

#include "recording/TelemetryCsv.h"
#include "recording/TelemetrySamples.h"
#include "rover/RoverModel.h"

class QUdpSocket;

class TTelemetryPublisher : public QObject {
    Q_OBJECT
public:
    explicit TTelemetryPublisher(TRoverModel& rover, QObject* parent = nullptr);
    ~TTelemetryPublisher() override;

    // Sends every sample from now on to `address`, udp://HOST:PORT (a host name is looked up
    // meanwhile; samples before it is known are dropped). False, with `error` saying why, on a
    // malformed address; publishing already running goes on then.
    bool Start(const QString& address, QString& error);
    void Stop();
    bool IsPublishing() const { return Socket != nullptr; }
    const QString& Address() const { return Target; }
    // Datagrams sent, and samples dropped (the system's buffer full, the host not known yet),
    // since the start.
    uint64_t Sent() const { return SentCount; }
    uint64_t Dropped() const { return DroppedCount; }

    // The datagram of one sample taken at `time`.
    static QByteArray Datagram(const TTelemetryRow& sample,
                               std::chrono::system_clock::time_point time);

signals:
    // Publishing ended by itself: "Publishing stopped: ...".
    void Stopped(const QString& message);

private:
    void Send(const TTelemetryRow& sample);

    TRoverModel& Rover;
    std::unique_ptr<QUdpSocket> Socket;
    TTelemetrySamples Samples;
    QString Target;
    QHostAddress Host;  // null until the name is looked up
    uint16_t Port = 0;
    int Lookup = -1;
    uint64_t SentCount = 0;
    uint64_t DroppedCount = 0;
};
