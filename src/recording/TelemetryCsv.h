#pragma once

// Records the rover's telemetry as it arrives, as a CSV file that opens as it is in a
// spreadsheet, pandas or a plotting tool: a header row, then one row per sample, comma
// separated, lines ending in a line feed, no byte-order mark. Rows are gathered in memory and
// written at least once a second (recording/RecordingFile.h), so memory does not grow with
// the length of the recording.

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "recording/MonotonicClock.h"
#include "recording/RecordingFile.h"

// One sample, as the caller decides what a sample is; a value the sample does not have is
// left empty and becomes an empty cell.
struct TTelemetryRow {
    std::chrono::microseconds Time{0};  // since the start of the recording
    std::optional<int16_t> RefVelocity;
    std::optional<int16_t> Velocity;
    std::optional<int16_t> RefPosition;
    std::optional<int16_t> Position;
    std::optional<int16_t> Frequency1;
    std::optional<int16_t> Amplitude1;
    std::optional<double> Phase1;  // radians
    std::optional<int16_t> Frequency2;
    std::optional<int16_t> Amplitude2;
    std::optional<double> Phase2;  // radians
};

// The header row, in the order of the fields above.
inline constexpr std::string_view TelemetryCsvHeader =
    "time_s,ref_velocity,velocity,ref_position,position,f1,a1,phase1_rad,f2,a2,phase2_rad";

class TTelemetryCsvWriter : public QObject {
    Q_OBJECT

public:
    // `clock` times Elapsed and the writes; tests pass their own.
    explicit TTelemetryCsvWriter(TMonotonicClock clock = SteadyClock(), QObject* parent = nullptr);

    // Creates or empties `path`, writes the header row and starts the clock. False, with the
    // system's reason in `reason`, when the file cannot be created or written.
    bool Open(const QString& path, QString& reason);
    // True from a successful Open until Close or a refused write stopped the recording.
    bool IsRecording() const { return File.IsOpen(); }
    // The time since Open, for rows of telemetry that arrives live.
    std::chrono::microseconds Elapsed() const;
    // Writes one row: the time in seconds with six decimals, whole numbers as they are,
    // phases with six decimals. Nothing when the recording is not running.
    void Write(const TTelemetryRow& row);
    // Writes what is gathered and closes the file; a refused write stops the recording as any
    // other. The destructor closes the file too, but without a word on a refusal.
    void Close() { File.Close(); }

signals:
    // The recording stopped because the file system refused a write:
    // "Recording stopped: "<file>": <reason>". Emitted once.
    void Stopped(const QString& message);

private:
    TRecordingFile File;
};
