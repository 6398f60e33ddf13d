/*
 * Writes telemetry rows to a CSV file by joining a sample source to a writer. Start opens the
 * writer, picks the clock and follows the rover; each row then passes through Write, which stamps
 * and counts it. The writer is the context of the sample connections, so resetting it in Stop ends
 * the delivery.
 */
#include "recording/TelemetryRecording.h"

TTelemetryRecording::TTelemetryRecording(TRoverModel& rover, QObject* parent)
    : QObject(parent), Rover(rover) {}

bool TTelemetryRecording::Start(const QString& path, QString& reason, TTimeSource time) {
    auto writer = std::make_unique<TTelemetryCsvWriter>();
    if (!writer->Open(path, reason)) {
        return false;
    }
    Stop();
    Writer = std::move(writer);
    const TTelemetryCsvWriter* csv = Writer.get();
    Time = time ? std::move(time) : TTimeSource([csv] { return csv->Elapsed(); });
    RowCount = 0;
    // Undoes an earlier SetTaking(false), so a caller that wants to begin outside its window must
    // call that after Start.
    Taking = true;
    Samples.Follow(Rover, Writer.get(), [this](TTelemetryRow& row) { Write(row); });
    connect(Writer.get(), &TTelemetryCsvWriter::Stopped, this, &TTelemetryRecording::Stopped);
    return true;
}

bool TTelemetryRecording::StartBeside(const TSessionRecording& session, const QString& path,
                                      QString& reason) {
    if (!session.IsRecording()) {
        return Start(path, reason);
    }
    return Start(path, reason, [&session] {
        return std::chrono::duration_cast<std::chrono::microseconds>(session.Elapsed());
    });
}

void TTelemetryRecording::Stop() {
    if (Writer) {
        Writer->Close();
        Writer.reset();
    }
}

void TTelemetryRecording::Write(TTelemetryRow& row) {
    if (!Taking) {
        return;
    }
    row.Time = Time();
    Writer->Write(row);
    ++RowCount;
}
