#include "station/SessionConversion.h"

#include <QFile>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "files/QuotedText.h"
#include "files/WholeFile.h"
#include "recording/ReplayPort.h"
#include "recording/TelemetryRecording.h"
#include "station/GroundStation.h"
#include "station/HeadlessParts.h"
#include "tuning/RunsCsv.h"

namespace {

// The figures' table of a replayed session, a row for each run as it is made (a long session
// makes more runs than the run list keeps) whose step `keep` takes.
class TRunFiguresTable : public QObject {
public:
    using TKeep = std::function<bool(double stepSeconds)>;

    TRunFiguresTable(const TRunList& list, TKeep keep) : Text(RunFiguresCsvHeader()) {
        QObject::connect(&list, &TRunList::Changed, this, [this, &list, keep = std::move(keep)] {
            if (!list.Runs().empty() && list.Runs().back().Id != LastId) {
                const TRun& run = list.Runs().back();
                LastId = run.Id;
                if (keep(StepTimeSeconds(run))) {
                    Text += RunFiguresCsvRow(run);
                    ++Rows;
                }
            }
        });
    }

    bool Write(const QString& path, QString& reason) const {
        return WriteWholeFile(path, QByteArray::fromStdString(Text), reason);
    }
    int64_t Count() const { return Rows; }

private:
    std::string Text;
    int LastId = 0;
    int64_t Rows = 0;
};

// A motion graph has triggered and not yet drawn its capture (which its next actual sample
// does once the capture is full): the run of a step already played is still to come.
bool Capturing(TAcquisition& acquisition) {
    return acquisition.VelocityGraph().TriggerState != TMyGraph::Armed ||
           acquisition.PositionGraph().TriggerState != TMyGraph::Armed;
}

}  // namespace

TReplayBound ReadReplayBound(const QString& text) {
    TReplayBound bound;
    bool number = false;
    const double seconds = text.toDouble(&number);
    if (number && seconds >= 0 && seconds < 1e12) {
        bound.Time = std::chrono::microseconds(int64_t(seconds * 1e6 + 0.5));
    } else {
        bound.Marker = text;
    }
    return bound;
}

TConversionResult ConvertSession(std::unique_ptr<TReplayPort> session,
                                 const TConversionFiles& files, const TReplayWindow& window,
                                 TConversionProgress* progress) {
    TConversionResult result;
    std::chrono::microseconds recordedAt{0};
    TUnseenCharts charts;
    TStationOptions stationOptions = charts.StationOn({});
    TReplayPort& port = stationOptions.Replay(std::move(session));
    TSessionPlayer& player = port.Player();
    TGroundStation station(std::move(stationOptions));
    // Every motion sample of the session is drawn, as while an acquisition runs, on the
    // window's start scales (128 and 2048 a division), which start the trigger's envelope:
    // the replay captures the steps the window captures.
    station.Acquisition.SetTrigger(TAcquisition::TriggerAuto);
    for (const auto& [graph, scale] : {std::pair{&station.Acquisition.VelocityGraph(), 128},
                                       std::pair{&station.Acquisition.PositionGraph(), 2048}}) {
        graph->SetTrace1Scale(scale);
        graph->SetTrace2Scale(scale);
    }
    station.Rover.SetSynchronousMode(!files.RunsCsv.isEmpty());
    // The window's ends in recorded time, once known (a marker's when it is passed). A run
    // completes after its step: one that completes before the start is known steps before it.
    std::optional<std::chrono::microseconds> fromAt =
        window.From.IsSet() ? window.From.Time : std::chrono::microseconds(0);
    std::optional<std::chrono::microseconds> toAt = window.To.Time;
    const TRunFiguresTable figures(station.Runs, [&](double stepSeconds) {
        const auto step = std::chrono::microseconds(int64_t(std::llround(stepSeconds * 1e6)));
        return fromAt && step >= *fromAt && (!toAt || step <= *toAt);
    });

    TTelemetryRecording telemetry(station.Rover);
    QString reason;
    if (!files.TelemetryCsv.isEmpty() &&
        !telemetry.Start(files.TelemetryCsv, reason, [&recordedAt] { return recordedAt; })) {
        result.Error =
            QStringLiteral("cannot write %1: %2").arg(QuotedText(files.TelemetryCsv), reason);
        return result;
    }
    bool fromSeen = !window.From.IsSet() ||
                    (window.From.Time && *window.From.Time <= std::chrono::microseconds(0));
    bool toSeen = false;
    bool done = false;
    telemetry.SetTaking(fromSeen);
    // Past the window's end the rows stop; the play goes on while a capture of a step within
    // the window fills.
    const auto reachEnd = [&] {
        toSeen = true;
        telemetry.SetTaking(false);
        done = files.RunsCsv.isEmpty() || !Capturing(station.Acquisition);
    };
    QObject::connect(&telemetry, &TTelemetryRecording::Stopped, [&](const QString& message) {
        result.Error = message;
        done = true;
    });
    QObject::connect(
        &player, &TSessionPlayer::MarkerPassed,
        [&](std::chrono::microseconds at, const QString& note) {
            if (!fromSeen && !window.From.Marker.isEmpty() && note == window.From.Marker) {
                fromSeen = true;
                fromAt = at;
                telemetry.SetTaking(true);
            } else if (fromSeen && !toSeen && !window.To.Marker.isEmpty() &&
                       note == window.To.Marker) {
                toAt = at;
                reachEnd();
            }
        });
    QObject::connect(&player, &TSessionPlayer::BytesArrived,
                     [&](const QByteArray&, std::chrono::microseconds at) {
                         if (!toSeen && window.To.Time && at > *window.To.Time) {
                             reachEnd();
                         } else if (toSeen) {
                             done = done || !Capturing(station.Acquisition);
                         }
                         if (done) {
                             return;  // the rest of the player's turn
                         }
                         if (!fromSeen && window.From.Time && at >= *window.From.Time) {
                             fromSeen = true;
                             telemetry.SetTaking(true);
                         }
                         // The port has the bytes already: it took them first.
                         recordedAt = at;
                         if (progress != nullptr) {
                             progress->ReachedUs.store(at.count(), std::memory_order_relaxed);
                         }
                         station.DispatchPortPackets();
                     });
    QObject::connect(&player, &TSessionPlayer::Finished, [&](const QString& message) {
        if (result.Error.isEmpty()) {
            result.Error = message;
        }
        done = true;
    });
    port.Open(port.Path(), 0);  // starts the play
    const auto stopped = [progress] {
        return progress != nullptr && progress->Stop.load(std::memory_order_relaxed);
    };
    while (!done && !stopped()) {
        player.PlayDue();
    }
    telemetry.Stop();
    result.Rows = telemetry.Rows();
    if (!done) {
        // A half file is no export: what was begun goes.
        if (!files.TelemetryCsv.isEmpty()) {
            QFile::remove(files.TelemetryCsv);
        }
        result.Stopped = true;
        result.Error = QStringLiteral("stopped before its end: nothing was written");
        return result;
    }
    if (result.Error.isEmpty() && !fromSeen && !window.From.Marker.isEmpty()) {
        result.Error = QStringLiteral("the session holds no marker \"%1\"").arg(window.From.Marker);
    } else if (result.Error.isEmpty() && !window.To.Marker.isEmpty() && !toSeen) {
        result.Error = QStringLiteral(
                           "the session holds no marker \"%1\" after the window's "
                           "start")
                           .arg(window.To.Marker);
    }
    result.Steps = figures.Count();
    if (!files.RunsCsv.isEmpty()) {
        result.RunsWritten = figures.Write(files.RunsCsv, reason);
        if (!result.RunsWritten && result.Error.isEmpty()) {
            result.Error =
                QStringLiteral("cannot write %1: %2").arg(QuotedText(files.RunsCsv), reason);
        }
    }
    return result;
}
