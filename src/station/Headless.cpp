/*
 * Chooses one job from the run options and carries it to an exit code. A live run builds a
 * station, starts the recordings before opening the port, then lets Qt's event loop drive
 * everything through signals until a timer or a stop signal ends it. An upload uses the same kind
 * of station but waits for the rover with time limits, and a conversion leaves the reading to
 * TConversionThread and waits for its result. Local variables captured by reference carry state
 * between the signal handlers and the code after the loop, so they must outlive the loop.
 */
#include "station/Headless.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "files/QuotedText.h"
#include "files/WholeFile.h"
#include "recording/ReplayPort.h"
#include "recording/SessionRecording.h"
#include "recording/TelemetryPublisher.h"
#include "recording/TelemetryRecording.h"
#include "rover/CoefficientSet.h"
#include "station/ConversionThread.h"
#include "station/GroundStation.h"
#include "station/HeadlessExperiment.h"
#include "station/HeadlessParts.h"
#include "station/SessionConversion.h"
#include "station/StopSignals.h"
#include "station/TuningCommands.h"

namespace {

// The port is asked first: an open port without a detected rover is "greeting", and a closed one
// is "searching" whatever the rover's flag says.
const char* LinkState(const TLinkSupervisor& supervisor) {
    if (!supervisor.PortOpen()) {
        return "searching";
    }
    return supervisor.RoverDetected() ? "connected" : "greeting";
}

// Reads a session as fast as it can and records its telemetry with the recorded times, all of
// it or the window of time asked for, and the figures of its steps. It reads on a thread of its
// own, so that SIGINT or SIGTERM stop it cleanly: the telemetry file it began is removed.
int ConvertSession(const TRunOptions& options) {
    if (options.TelemetryFile.isEmpty() && options.RunsFile.isEmpty()) {
        Say(QStringLiteral("--replay without a window needs --record-csv FILE or --runs FILE"));
        return 1;
    }
    TConversionThread conversion;
    TConversionResult result;
    QObject::connect(&conversion, &TConversionThread::Finished,
                     [&result](const TConversionResult& done) {
                         result = done;
                         QCoreApplication::quit();
                     });
    const TStopSignals stopSignals([&] {
        if (conversion.IsRunning()) {
            result = conversion.Stop();  // whole, when it was over already
        }
        QCoreApplication::quit();
    });
    // The returned flag is not needed: the object is new, so no other conversion can be running in
    // it. The finish is queued to this thread, so it cannot ask the loop to quit before exec has
    // started it.
    conversion.Start(options.ReplayFile, {options.TelemetryFile, options.RunsFile},
                     {ReadReplayBound(options.From), ReadReplayBound(options.To)});
    QCoreApplication::exec();
    if (result.Stopped) {
        // Microseconds to seconds: 12345678 gives 12.345678, shown as 12.346.
        const double reached = double(conversion.Reached().count()) / 1e6;
        Say(options.TelemetryFile.isEmpty()
                ? QStringLiteral("stopped at %1 s of the session; no runs file written")
                      .arg(reached, 0, 'f', 3)
                : QStringLiteral("stopped at %1 s of the session; %2 removed")
                      .arg(reached, 0, 'f', 3)
                      .arg(QuotedText(options.TelemetryFile)));
        return 1;
    }
    // An error does not cut the report short: the counts below are told as well, and the exit code
    // is 1.
    if (!result.Error.isEmpty()) {
        Say(result.Error);
    }
    if (!options.TelemetryFile.isEmpty()) {
        Say(QStringLiteral("%1 telemetry rows from %2 in %3")
                .arg(result.Rows)
                .arg(QuotedText(options.ReplayFile), QuotedText(options.TelemetryFile)));
    }
    if (result.RunsWritten) {
        const QString span = options.From.isEmpty() && options.To.isEmpty()
                                 ? QStringLiteral("session")
                                 : QStringLiteral("window");
        Say(result.Steps == 0 ? QStringLiteral("no reference step in the %1's motion telemetry; "
                                               "%2 holds the header only")
                                    .arg(span, QuotedText(options.RunsFile))
                              : QStringLiteral("%1 steps from the session in %2")
                                    .arg(result.Steps)
                                    .arg(QuotedText(options.RunsFile)));
    }
    return result.Error.isEmpty() ? 0 : 1;
}

// Records the session into `path` when one is named, saying so if the recording stops; false,
// having said why, when the file cannot be written.
bool StartSessionRecording(TSessionRecording& session, const QString& path) {
    QString reason;
    // An empty path skips Start by the short circuit and counts as success, so callers need no
    // test of their own.
    if (!path.isEmpty() && !session.Start(path, reason)) {
        Say(QStringLiteral("cannot write %1: %2").arg(QuotedText(path), reason));
        return false;
    }
    QObject::connect(&session, &TSessionRecording::Stopped, Say);
    return true;
}

// Uploads a coefficient set and reads every coefficient back.
int UploadCoefficients(const TRunOptions& options) {
    const QString fileName = QuotedText(options.CoefficientFile);
    QByteArray bytes;
    QString reason;
    // One byte more than the limit is asked for, so an oversized file comes back longer than the
    // limit instead of cut to a length that looks allowed.
    if (!ReadFileStart(options.CoefficientFile, MaxCoefficientSetBytes + 1, bytes, reason)) {
        Say(QStringLiteral("cannot read %1: %2").arg(fileName, reason));
        return 1;
    }
    const TCoefficientSetRead set =
        ReadCoefficientSet(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!set.Values) {
        Say(QStringLiteral("%1: %2").arg(fileName, QString::fromStdString(set.Error)));
        return 1;
    }
    TUnseenCharts charts;
    TGroundStation station(charts.StationOn(options.Ports));
    // The upload's session, greeting included: what was sent and what the rover read back.
    TSessionRecording session(station.Link);
    // The order matters: the recording must run before the port opens for the greeting to be in
    // it, and a session file that cannot be written ends the upload before the port is touched.
    if (!StartSessionRecording(session, options.SessionFile) || !OpenPort(station, options)) {
        return 1;
    }
    if (!RunUntil([&] { return station.Supervisor.RoverDetected(); }, 10)) {
        Say(QStringLiteral("the rover did not answer on %1")
                .arg(station.Supervisor.CurrentPortName()));
        return 1;
    }
    // An optional tells a coefficient not yet reported from one reported as 0. A repeated report
    // replaces the earlier value.
    std::array<std::optional<int16_t>, CoefficientCount> readBack;
    QObject::connect(&station.Rover, &TRoverModel::CoefficientReported,
                     [&readBack](int index, int16_t value) { readBack[size_t(index)] = value; });
    station.Rover.UploadAll(*set.Values);
    station.Rover.RequestAllCoefficients();
    // The wait ends early once every coefficient is in. A timeout is not tested here, because the
    // loop below names the first one missing.
    RunUntil([&] { return std::ranges::all_of(readBack, [](auto v) { return v.has_value(); }); },
             5);
    session.Stop();
    station.Release();
    for (int i = 0; i < CoefficientCount; ++i) {
        const char* name = CoefficientTable[size_t(i)].Mirror;
        if (!readBack[size_t(i)]) {
            Say(QStringLiteral("the rover did not read %1 back").arg(QLatin1String(name)));
            return 1;
        }
        // The first difference ends the check: 120 sent and 118 read back prints "reads back 118,
        // not 120" and returns 1.
        if (*readBack[size_t(i)] != (*set.Values)[size_t(i)]) {
            Say(QStringLiteral("%1 reads back %2, not %3")
                    .arg(QLatin1String(name))
                    .arg(*readBack[size_t(i)])
                    .arg((*set.Values)[size_t(i)]));
            return 1;
        }
    }
    Say(QStringLiteral("%1 coefficients uploaded from %2; every read-back matches")
            .arg(CoefficientCount)
            .arg(fileName));
    return 0;
}

// Whatever is asked for and cannot be started (a file, the publisher, the port) ends the run with
// 1 before the loop. Once the loop has run the result is 0, whether or not a link was found.
int RunLive(const TRunOptions& options) {
    TUnseenCharts charts;
    TGroundStation station(charts.StationOn(options.Ports));
    // Under NoWindow the station hands each good packet to both telemetry handlers, where a single
    // page would leave out one or both.
    station.Supervisor.SetActivePage(TStationPage::NoWindow);

    TSessionRecording session(station.Link);
    if (!StartSessionRecording(session, options.SessionFile)) {
        return 1;
    }
    QString reason;
    TTelemetryRecording telemetry(station.Rover);
    if (!options.TelemetryFile.isEmpty() &&
        !telemetry.StartBeside(session, options.TelemetryFile, reason)) {
        Say(QStringLiteral("cannot write %1: %2").arg(QuotedText(options.TelemetryFile), reason));
        return 1;
    }
    TTelemetryPublisher publisher(station.Rover);
    if (!options.PublishAddress.isEmpty() && !publisher.Start(options.PublishAddress, reason)) {
        Say(reason);
        return 1;
    }
    QObject::connect(&telemetry, &TTelemetryRecording::Stopped, Say);
    QObject::connect(&publisher, &TTelemetryPublisher::Stopped, Say);

    if (!OpenPort(station, options)) {
        return 1;
    }
    // Each time the rover answers a greeting the acquisition starts again. The link's finding
    // and losing are told once each time, however quickly the rover comes back.
    bool found = false;
    QObject::connect(&station.Supervisor, &TLinkSupervisor::GreetingAnswered, &station,
                     [&station, &found] {
                         // The exchange returns the old value: the first greeting finds false and
                         // speaks, while one that follows without a loss finds true and stays
                         // quiet.
                         if (!std::exchange(found, true)) {
                             Say(QStringLiteral("link found on %1")
                                     .arg(QuotedText(station.Supervisor.CurrentPortName())));
                         }
                         station.Acquisition.Start();
                     });
    // Two signals lead here. The first to come clears the flag, so the other adds no second
    // message, and a link that was never found is not told as lost.
    const auto lost = [&found] {
        if (std::exchange(found, false)) {
            Say(QStringLiteral("link lost"));
        }
    };
    QObject::connect(&station.Supervisor, &TLinkSupervisor::DetectingShown, &station, lost);
    QObject::connect(&station.Supervisor, &TLinkSupervisor::EndShown, &station, lost);

    int64_t samples = 0;
    QObject::connect(
        &station.Rover, &TRoverModel::MotionSampleReceived, [&samples](TMotionQuantity quantity) {
            // The comparison adds 1 or 0, so other motion quantities are not counted. A velocity,
            // a position and three channel updates make 5 samples.
            samples +=
                quantity == TMotionQuantity::Velocity || quantity == TMotionQuantity::Position;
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
    // A precise timer (a coarse one may fire 5 % early), armed again for what is left when it
    // fires: its interval is an int of milliseconds, about 24 days at most.
    const auto stopAt = std::chrono::nanoseconds(std::llround(options.Seconds * 1e9));
    QTimer stop;
    stop.setSingleShot(true);
    stop.setTimerType(Qt::PreciseTimer);
    const auto armStop = [&] {
        const std::chrono::nanoseconds left =
            stopAt - std::chrono::nanoseconds(running.nsecsElapsed());
        if (left <= std::chrono::nanoseconds(0)) {
            QCoreApplication::quit();
            return;
        }
        // Rounding up turns 0.4 ms left into 1 ms; rounding down would give a zero interval that
        // fires again and again until the time is reached. The cap of an hour makes a 90-minute
        // run wait 60 minutes, then 30.
        stop.start(std::min(std::chrono::ceil<std::chrono::milliseconds>(left),
                            std::chrono::milliseconds(std::chrono::hours(1))));
    };
    QObject::connect(&stop, &QTimer::timeout, armStop);
    if (options.Seconds > 0) {
        armStop();
    }

    const TStopSignals stopSignals;
    QCoreApplication::exec();
    // Done first, while the recordings and the link are still up, and skipped when no rover is
    // detected.
    if (station.Supervisor.RoverDetected()) {
        station.Acquisition.Stop();
    }
    session.Stop();
    telemetry.Stop();
    station.Release();
    Say(QStringLiteral("stopped after %1 s: %2 samples, %3 framing errors")
            .arg(double(running.elapsed()) / 1000, 0, 'f', 3)
            .arg(samples)
            .arg(station.Link.Counts().BadWindows));
    if (!options.PublishAddress.isEmpty()) {
        Say(QStringLiteral("%1 samples published to %2, %3 dropped")
                .arg(publisher.Sent())
                .arg(publisher.Address())
                .arg(publisher.Dropped()));
    }
    return 0;
}

}  // namespace

// The first option that is set decides and the rest are passed over: with both an experiment and a
// coefficient file, only the experiment runs. When none of the first four is set, a replay file
// selects the conversion and its absence the live run.
int RunHeadless(const TRunOptions& options) {
    if (!options.ExperimentFile.isEmpty()) {
        return RunExperiment(options);
    }
    if (!options.CoefficientFile.isEmpty()) {
        return UploadCoefficients(options);
    }
    if (!options.PredictFile.isEmpty()) {
        return PredictSetFigures(options.PredictFile, options.ModelFile, options.ProfileFile);
    }
    if (!options.FitFiles.isEmpty()) {
        return FitModelFromFiles(options.FitFiles, options.ProfileFile, options.ModelFile);
    }
    return options.ReplayFile.isEmpty() ? RunLive(options) : ConvertSession(options);
}
