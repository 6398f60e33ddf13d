#pragma once

// The rover's telemetry being recorded as a CSV file, one row per sample as it arrives: a
// velocity or position sample (its reference with its actual value, as the rover sends them
// one after the other) or a receiver channel's frequency, amplitude and phase.

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "recording/SessionRecording.h"
#include "recording/TelemetryCsv.h"
#include "recording/TelemetrySamples.h"
#include "rover/RoverModel.h"

class TTelemetryRecording : public QObject {
    Q_OBJECT
public:
    // The time of a row; by default the time since the recording started.
    using TTimeSource = std::function<std::chrono::microseconds()>;

    explicit TTelemetryRecording(TRoverModel& rover, QObject* parent = nullptr);

    // Starts recording into `path` (created or emptied). `time` stamps the rows, e.g. with the
    // recorded times of a session played back; empty: the time since now. False, with the
    // system's reason in `reason`, when the file cannot be written; a recording already
    // running goes on.
    bool Start(const QString& path, QString& reason, TTimeSource time = {});
    // Starts as Start does, but when `session` records, keeps its time, so that a row's time is
    // that of the session line that brought its packet, give or take the packet's handling
    // (the files of a run started together). `session` must outlive the recording.
    bool StartBeside(const TSessionRecording& session, const QString& path, QString& reason);
    // Writes what is gathered and closes the file.
    void Stop();
    bool IsRecording() const { return Writer && Writer->IsRecording(); }
    // While not taking, samples go on pairing but no row is written (rows outside a window of
    // time). Taking from the start.
    void SetTaking(bool taking) { Taking = taking; }
    // Rows written since the start.
    int64_t Rows() const { return RowCount; }

signals:
    // The file system refused a write and the recording stopped: "Recording stopped: ...".
    void Stopped(const QString& message);

private:
    void Write(TTelemetryRow& row);

    TRoverModel& Rover;
    std::unique_ptr<TTelemetryCsvWriter> Writer;
    TTimeSource Time;
    TTelemetrySamples Samples;
    int64_t RowCount = 0;
    bool Taking = true;
};
