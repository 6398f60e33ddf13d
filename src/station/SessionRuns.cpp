/*
 * Cuts a recorded session into runs of equal length, one around each jump of the position
 * reference. The session's received bytes go through a memory port into a station drawing on
 * unseen images, and handlers on the rover model's signals gather its reports into one list of
 * samples. The steps are sought only after the whole session has been read, so a failed read adds
 * nothing to `runs`.
 */
#include "station/SessionRuns.h"

#include <QFileInfo>
#include <array>
#include <cstdlib>
#include <optional>

#include "acquisition/StepResponse.h"
#include "graph/ImageSurface.h"
#include "link/MemoryPort.h"
#include "recording/SessionReader.h"
#include "station/GroundStation.h"

namespace {

// What the rover stood at for one position sample.
struct TSample {
    double Reference;
    double Position;
    double Seconds;
    bool PositionControl;
    // Once all six were read back, and while auto mode is off.
    std::optional<TLoopCoefficients> Coefficients;
};

}  // namespace

bool ReadSessionRuns(const QString& path, std::vector<TFitRun>& runs, QString& error) {
    TSessionReader reader;
    if (!reader.Open(path, error)) {
        return false;
    }
    // Declared before the station, which holds pointers to them, so that they are destroyed after
    // it.
    TImageSurface velocity, position, comms;
    TStationOptions options;
    options.Surfaces = {&velocity, &position, &comms};
    auto port = std::make_unique<TMemoryPort>();
    // Taken before the pointer is moved away; the port itself stays where it is, so the reference
    // still reaches it.
    TMemoryPort& feed = *port;
    options.Port = std::move(port);
    TGroundStation station(std::move(options));

    int mode = 0;
    bool autoMode = false;  // the rover's built-in coefficients, not those read back
    TLoopCoefficients coefficients{};
    std::array<bool, 6> readBack{};
    double reference = 0;
    double seconds = 0;
    std::vector<TSample> samples;
    QObject::connect(&station.Rover, &TRoverModel::ControlModeReported,
                     [&mode](int reported) { mode = reported; });
    QObject::connect(&station.Rover, &TRoverModel::AutoModeReported,
                     [&autoMode](bool on) { autoMode = on; });
    QObject::connect(&station.Rover, &TRoverModel::CoefficientReported,
                     [&](int index, int16_t value) {
                         if (index < 6) {
                             coefficients[size_t(index)] = value;
                             readBack[size_t(index)] = true;
                         }
                     });
    QObject::connect(&station.Rover, &TRoverModel::MotionSampleReceived,
                     [&](TMotionQuantity quantity, int16_t value) {
                         if (quantity == TMotionQuantity::RefPosition) {
                             reference = value;
                         } else if (quantity == TMotionQuantity::Position) {
                             const bool all =
                                 !autoMode && std::all_of(readBack.begin(), readBack.end(),
                                                          [](bool b) { return b; });
                             // The position completes a sample: it is paired with the last
                             // reference reported, and mode and coefficients are copied as they
                             // stand, so later reports leave earlier samples alone.
                             samples.push_back({reference, double(value), seconds, mode == 3,
                                                all ? std::optional(coefficients) : std::nullopt});
                         }
                     });

    TSessionEvent event;
    for (TSessionReader::TStep step;
         (step = reader.Next(event, error)) != TSessionReader::TStep::End;) {
        if (step == TSessionReader::TStep::Error) {
            return false;
        }
        if (event.Direction == TSessionDirection::Rx) {
            // Set before the dispatch, because the samples taken from these bytes are stamped with
            // it: 1500000 microseconds become 1.5.
            seconds = double(event.Time.count()) / 1e6;
            feed.Feed(event.Bytes);
            station.DispatchPortPackets();
        }
    }

    const QString name = QFileInfo(path).fileName();
    // A step needs SessionRunBefore samples ahead of it and the rest of the window from itself on;
    // one nearer either end of the session gives no run.
    for (size_t i = SessionRunBefore; i + (SessionRunLength - SessionRunBefore) <= samples.size();
         ++i) {
        // Only neighbouring samples are compared, so a slow ramp is no step, while two jumps close
        // together give two overlapping runs.
        if (std::abs(samples[i].Reference - samples[i - 1].Reference) < MinimumStep) {
            continue;
        }
        const TSample& at = samples[i];
        TFitRun run;
        run.Name = QStringLiteral("%1 at %2 s").arg(name).arg(at.Seconds, 0, 'f', 1).toStdString();
        for (size_t k = i - SessionRunBefore; k < i - SessionRunBefore + SessionRunLength; ++k) {
            run.Reference.push_back(samples[k].Reference);
            run.Position.push_back(samples[k].Position);
        }
        run.PositionControl = at.PositionControl;
        // Tells coefficients known at the step from the default set that stands in when they were
        // not.
        run.ReadBack = at.Coefficients.has_value();
        run.Coefficients = at.Coefficients.value_or(TLoopCoefficients{});
        runs.push_back(std::move(run));
    }
    return true;
}
