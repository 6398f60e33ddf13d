#include "station/SessionConversion.h"

#include <string>
#include <utility>

#include "files/QuotedText.h"
#include "files/WholeFile.h"
#include "graph/ImageSurface.h"
#include "link/MemoryPort.h"
#include "recording/SessionPlayer.h"
#include "recording/TelemetryRecording.h"
#include "station/GroundStation.h"
#include "tuning/RunsCsv.h"

namespace {

// The figures' table of a replayed session, a row for each run as it is made (a long session
// makes more runs than the run list keeps).
class TRunFiguresTable : public QObject {
public:
    explicit TRunFiguresTable(const TRunList& list) : Text(RunFiguresCsvHeader()) {
        QObject::connect(&list, &TRunList::Changed, this, [this, &list] {
            if (!list.Runs().empty() && list.Runs().back().Id != LastId) {
                LastId = list.Runs().back().Id;
                Text += RunFiguresCsvRow(list.Runs().back());
                ++Rows;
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

TConversionResult ConvertSession(TSessionPlayer& player, const TConversionFiles& files,
                                 const TReplayWindow& window) {
    TConversionResult result;
    std::chrono::microseconds recordedAt{0};
    // The charts of a station without a window draw on plain images nobody looks at.
    TImageSurface velocity, position, comms;
    TStationOptions stationOptions;
    stationOptions.Surfaces = {&velocity, &position, &comms};
    auto port = std::make_unique<TMemoryPort>();
    TMemoryPort& feed = *port;
    stationOptions.Port = std::move(port);
    stationOptions.RunClock = [&recordedAt] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(recordedAt).count();
    };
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
    const TRunFiguresTable figures(station.Runs);

    TTelemetryRecording telemetry(station.Rover);
    QString reason;
    if (!files.TelemetryCsv.isEmpty() &&
        !telemetry.Start(files.TelemetryCsv, reason, [&recordedAt] { return recordedAt; })) {
        result.Error =
            QStringLiteral("cannot write %1: %2").arg(QuotedText(files.TelemetryCsv), reason);
        return result;
    }
    bool inside = !window.From.IsSet() ||
                  (window.From.Time && *window.From.Time <= std::chrono::microseconds(0));
    bool fromSeen = inside;
    bool toSeen = false;
    bool done = false;
    telemetry.SetTaking(inside);
    QObject::connect(&telemetry, &TTelemetryRecording::Stopped, [&](const QString& message) {
        result.Error = message;
        done = true;
    });
    QObject::connect(
        &player, &TSessionPlayer::MarkerPassed,
        [&](std::chrono::microseconds, const QString& note) {
            if (!fromSeen && !window.From.Marker.isEmpty() && note == window.From.Marker) {
                fromSeen = inside = true;
                telemetry.SetTaking(true);
            } else if (fromSeen && !window.To.Marker.isEmpty() && note == window.To.Marker) {
                toSeen = done = true;
            }
        });
    QObject::connect(&player, &TSessionPlayer::BytesArrived,
                     [&](const QByteArray& bytes, std::chrono::microseconds at) {
                         if (done) {
                             return;  // the rest of the player's turn
                         }
                         if (window.To.Time && at > *window.To.Time) {
                             toSeen = done = true;
                             return;
                         }
                         if (!fromSeen && window.From.Time && at >= *window.From.Time) {
                             fromSeen = inside = true;
                             telemetry.SetTaking(true);
                         }
                         recordedAt = at;
                         feed.Feed(bytes);
                         for (TLinkStatus status;
                              (status = station.Link.ReceivePacket()) != TLinkStatus::Incomplete;) {
                             station.DispatchPacket(status, station.Link.Current(),
                                                    TStationPage::NoWindow);
                         }
                     });
    QObject::connect(&player, &TSessionPlayer::Finished, [&](const QString& message) {
        if (result.Error.isEmpty()) {
            result.Error = message;
        }
        done = true;
    });
    player.Start();
    while (!done) {
        player.PlayDue();
    }
    telemetry.Stop();
    result.Rows = telemetry.Rows();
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
