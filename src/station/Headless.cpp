#include "station/Headless.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "graph/ImageSurface.h"
#include "link/MemoryPort.h"
#include "recording/SessionPlayer.h"
#include "recording/SessionRecording.h"
#include "recording/TelemetryRecording.h"
#include "station/GroundStation.h"

namespace {

void Say(const QString& line) {
    std::fprintf(stderr, "dorvik: %s\n", qPrintable(line));
    std::fflush(stderr);
}

// SIGINT and SIGTERM reach the event loop through a socket: the handler only writes a byte.
int StopSocket[2] = {-1, -1};

void StopOnSignal(int) {
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(StopSocket[0], &stop, 1);
}

// Quits the event loop on SIGINT or SIGTERM for as long as it lives.
class TStopSignals {
public:
    TStopSignals() {
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, StopSocket);
        Notifier = std::make_unique<QSocketNotifier>(StopSocket[1], QSocketNotifier::Read);
        QObject::connect(Notifier.get(), &QSocketNotifier::activated,
                         [] { QCoreApplication::quit(); });
        std::signal(SIGINT, StopOnSignal);
        std::signal(SIGTERM, StopOnSignal);
    }
    ~TStopSignals() {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        Notifier.reset();
        ::close(StopSocket[0]);
        ::close(StopSocket[1]);
    }
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    std::unique_ptr<QSocketNotifier> Notifier;
};

// The charts of a station without a window draw on plain images nobody looks at.
struct TUnseenCharts {
    TImageSurface Velocity, Position, Comms;
    TChartSurfaces Surfaces() { return {&Velocity, &Position, &Comms}; }
};

const char* LinkState(const TLinkSupervisor& supervisor) {
    if (!supervisor.PortOpen()) {
        return "searching";
    }
    return supervisor.RoverDetected() ? "connected" : "greeting";
}

// Reads a session as fast as it can and records its telemetry with the recorded times.
int ConvertSession(const THeadlessOptions& options) {
    if (options.TelemetryFile.isEmpty()) {
        Say(QStringLiteral("--replay without a window needs --record-csv FILE"));
        return 1;
    }
    TUnseenCharts charts;
    TStationOptions stationOptions;
    stationOptions.Surfaces = charts.Surfaces();
    auto port = std::make_unique<TMemoryPort>();
    TMemoryPort& feed = *port;
    stationOptions.Port = std::move(port);
    TGroundStation station(std::move(stationOptions));

    TSessionPlayer player(TSessionPlayer::AsFastAsPossible);
    QString error;
    if (!player.Open(options.ReplayFile, error)) {
        Say(error);
        return 1;
    }
    std::chrono::microseconds recordedAt{0};
    TTelemetryRecording telemetry(station.Rover);
    if (!telemetry.Start(options.TelemetryFile, error, [&recordedAt] { return recordedAt; })) {
        Say(QStringLiteral("cannot write %1: %2").arg(options.TelemetryFile, error));
        return 1;
    }
    QObject::connect(&telemetry, &TTelemetryRecording::Stopped, [](const QString& message) {
        Say(message);
        QCoreApplication::exit(1);
    });
    QObject::connect(&player, &TSessionPlayer::BytesArrived,
                     [&](const QByteArray& bytes, std::chrono::microseconds at) {
                         recordedAt = at;
                         feed.Feed(bytes);
                         for (int status; (status = station.Link.ReceivePacket()) != 0;) {
                             station.DispatchPacket(status, station.Link.Current(),
                                                    TGroundStation::NoWindow);
                         }
                     });
    int code = 0;
    QObject::connect(&player, &TSessionPlayer::Finished, [&code](const QString& message) {
        if (!message.isEmpty()) {
            Say(message);
            code = 1;
        }
        QCoreApplication::exit(code);
    });
    player.Start();
    code = QCoreApplication::exec() != 0 ? 1 : code;
    telemetry.Stop();
    Say(QStringLiteral("%1 telemetry rows from %2 in %3")
            .arg(telemetry.Rows())
            .arg(options.ReplayFile, options.TelemetryFile));
    return code;
}

int RunLive(const THeadlessOptions& options) {
    TUnseenCharts charts;
    TStationOptions stationOptions;
    stationOptions.Ports = options.Ports;
    stationOptions.Surfaces = charts.Surfaces();
    TGroundStation station(std::move(stationOptions));
    station.Supervisor.SetActivePage(TGroundStation::NoWindow);

    QString reason;
    TSessionRecording session(station.Link);
    if (!options.SessionFile.isEmpty() && !session.Start(options.SessionFile, reason)) {
        Say(QStringLiteral("cannot write %1: %2").arg(options.SessionFile, reason));
        return 1;
    }
    TTelemetryRecording telemetry(station.Rover);
    if (!options.TelemetryFile.isEmpty() && !telemetry.Start(options.TelemetryFile, reason)) {
        Say(QStringLiteral("cannot write %1: %2").arg(options.TelemetryFile, reason));
        return 1;
    }
    QObject::connect(&session, &TSessionRecording::Stopped, Say);
    QObject::connect(&telemetry, &TTelemetryRecording::Stopped, Say);

    // Every new reason why a port will not open is told once.
    QString lastDetail;
    QObject::connect(&station.Port(), &TDevicePort::StatusShown,
                     [&lastDetail](const QString&, const QString& detail) {
                         if (!detail.isEmpty() && detail != lastDetail) {
                             lastDetail = detail;
                             Say(detail);
                         }
                     });
    station.Supervisor.ScanPorts();
    if (!station.Supervisor.PortOpen()) {
        Say(options.Ports.isEmpty()
                ? QStringLiteral("no serial adapter of vendor 0x0403 found; name a port with "
                                 "--port NAME")
                : QStringLiteral("none of the ports named could be opened"));
        return 1;
    }
    // Each time the rover answers a greeting the acquisition starts again.
    QObject::connect(&station.Supervisor, &TLinkSupervisor::GreetingAnswered, &station,
                     [&station] { station.Acquisition.Start(); });

    int64_t samples = 0;
    QObject::connect(&station.Rover, &TRoverModel::MotionSampleReceived,
                     [&samples](TMotionQuantity quantity) {
                         samples += quantity == TMotionQuantity::Velocity ||
                                    quantity == TMotionQuantity::Position;
                     });
    QObject::connect(&station.Rover, &TRoverModel::ChannelUpdated, [&samples] { ++samples; });
    QElapsedTimer running;
    running.start();
    QTimer progress;
    progress.setInterval(1000);
    QObject::connect(&progress, &QTimer::timeout, [&] {
        Say(QStringLiteral("%1 s, link %2, %3 samples, %4 framing errors")
                .arg(running.elapsed() / 1000)
                .arg(QLatin1String(LinkState(station.Supervisor)))
                .arg(samples)
                .arg(station.Link.Counts().BadWindows));
    });
    progress.start();
    if (options.Seconds > 0) {
        QTimer::singleShot(int(options.Seconds * 1000), [] { QCoreApplication::quit(); });
    }

    const TStopSignals stopSignals;
    QCoreApplication::exec();
    if (station.Supervisor.RoverDetected()) {
        station.Acquisition.Stop();
    }
    session.Stop();
    telemetry.Stop();
    station.Release();
    Say(QStringLiteral("stopped after %1 s: %2 samples, %3 framing errors")
            .arg(running.elapsed() / 1000)
            .arg(samples)
            .arg(station.Link.Counts().BadWindows));
    return 0;
}

}  // namespace

int RunHeadless(const THeadlessOptions& options) {
    return options.ReplayFile.isEmpty() ? RunLive(options) : ConvertSession(options);
}
