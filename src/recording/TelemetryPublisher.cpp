/*
 * Turns each telemetry sample into one JSON datagram and sends it over UDP. Start reads the
 * address, opens a socket and has Samples hand every row to Send, which stamps it with the system
 * clock through Datagram and counts it as sent or dropped. The socket is also the running flag and
 * the context of the sample connections, so destroying it in Stop ends the delivery.
 */
#include "recording/TelemetryPublisher.h"

#include <QHostInfo>
#include <QUdpSocket>
#include <charconv>

#include "link/NetworkAddress.h"

namespace {

// Appends `,"name":value` (or the first field without the comma).
template <typename T>
void Field(QByteArray& json, const char* name, const std::optional<T>& value, int decimals = 0) {
    // A row carries only the values of its own kind, so an empty value leaves its key out of the
    // object altogether.
    if (!value) {
        return;
    }
    char text[48];
    std::to_chars_result end{};
    if constexpr (std::is_floating_point_v<T>) {
        end = std::to_chars(text, text + sizeof text, *value, std::chars_format::fixed, decimals);
    } else {
        end = std::to_chars(text, text + sizeof text, *value);
    }
    json.append(",\"").append(name).append("\":").append(text, end.ptr - text);
}

}  // namespace

TTelemetryPublisher::TTelemetryPublisher(TRoverModel& rover, QObject* parent)
    : QObject(parent), Rover(rover) {}

TTelemetryPublisher::~TTelemetryPublisher() {
    Stop();
}

bool TTelemetryPublisher::Start(const QString& address, QString& error) {
    const std::optional<TNetworkAddress> read =
        ReadNetworkAddress(address, {QStringLiteral("udp")}, error);
    if (!read) {
        return false;
    }
    // Besides the old socket, this aborts a lookup still pending, whose late answer would
    // otherwise overwrite the Host set below.
    Stop();
    Target = NetworkName(*read);
    Port = read->Port;
    // Text that is not a numeric address gives a null QHostAddress; that starts the lookup below
    // and makes Send drop samples until the answer arrives.
    Host = QHostAddress(read->Host);
    SentCount = 0;
    DroppedCount = 0;
    Socket = std::make_unique<QUdpSocket>();
    if (Host.isNull()) {
        Lookup = QHostInfo::lookupHost(read->Host, this, [this](const QHostInfo& info) {
            // The lookup is over, so its id is cleared before Stop could try to abort it.
            Lookup = -1;
            if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
                const QString message =
                    QStringLiteral("Publishing stopped: %1: %2").arg(Target, info.errorString());
                // Stopping before the signal lets a slot see IsPublishing as false and call Start
                // again without its new socket being destroyed here.
                Stop();
                emit Stopped(message);
                return;
            }
            Host = info.addresses().first();
        });
    }
    Samples.Follow(Rover, Socket.get(), [this](const TTelemetryRow& sample) { Send(sample); });
    return true;
}

void TTelemetryPublisher::Stop() {
    if (Lookup >= 0) {
        QHostInfo::abortHostLookup(Lookup);
        Lookup = -1;
    }
    Socket.reset();
}

void TTelemetryPublisher::Send(const TTelemetryRow& sample) {
    if (Host.isNull()) {
        ++DroppedCount;
        return;
    }
    const QByteArray datagram = Datagram(sample, std::chrono::system_clock::now());
    // The socket does not block: a datagram the system has no room for now is refused.
    if (Socket->writeDatagram(datagram, Host, Port) == datagram.size()) {
        ++SentCount;
    } else {
        ++DroppedCount;
    }
}

QByteArray TTelemetryPublisher::Datagram(const TTelemetryRow& sample,
                                         std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // A present-day count such as 1767500000123456 microseconds is below 2^53, so the double holds
    // it exactly before the division gives 1767500000.123456.
    const double seconds =
        double(duration_cast<microseconds>(time.time_since_epoch()).count()) / 1e6;
    QByteArray json;
    json.reserve(160);
    json.append("{");
    // Always has a value, so the text now begins {,"timestamp" and index 1 is sure to be the
    // comma.
    Field(json, "timestamp", std::optional(seconds), 6);
    json.remove(1, 1);  // the first field has no comma before it
    Field(json, "ref_velocity", sample.RefVelocity);
    Field(json, "velocity", sample.Velocity);
    Field(json, "ref_position", sample.RefPosition);
    Field(json, "position", sample.Position);
    Field(json, "f1", sample.Frequency1);
    Field(json, "a1", sample.Amplitude1);
    Field(json, "phase1_rad", sample.Phase1, 6);
    Field(json, "f2", sample.Frequency2);
    Field(json, "a2", sample.Amplitude2);
    Field(json, "phase2_rad", sample.Phase2, 6);
    json.append("}");
    return json;
}
