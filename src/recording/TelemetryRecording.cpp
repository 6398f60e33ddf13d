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
    PendingRefVelocity.reset();
    PendingRefPosition.reset();
    RowCount = 0;
    connect(&Rover, &TRoverModel::MotionSampleReceived, Writer.get(),
            [this](TMotionQuantity quantity, int16_t value) { TakeMotion(quantity, value); });
    connect(&Rover, &TRoverModel::ChannelUpdated, Writer.get(),
            [this](int channel) { TakeChannel(channel); });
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

void TTelemetryRecording::TakeMotion(TMotionQuantity quantity, int16_t value) {
    TTelemetryRow row;
    switch (quantity) {
        case TMotionQuantity::RefVelocity:
            PendingRefVelocity = value;
            return;
        case TMotionQuantity::RefPosition:
            PendingRefPosition = value;
            return;
        case TMotionQuantity::Velocity:
            row.RefVelocity = std::exchange(PendingRefVelocity, std::nullopt);
            row.Velocity = value;
            break;
        case TMotionQuantity::Position:
            row.RefPosition = std::exchange(PendingRefPosition, std::nullopt);
            row.Position = value;
            break;
    }
    Write(row);
}

void TTelemetryRecording::TakeChannel(int channel) {
    const TReceiverChannel& values = Rover.Channel(channel);
    TTelemetryRow row;
    (channel == 1 ? row.Frequency1 : row.Frequency2) = values.Frequency;
    (channel == 1 ? row.Amplitude1 : row.Amplitude2) = values.Amplitude;
    (channel == 1 ? row.Phase1 : row.Phase2) = values.Phase;
    Write(row);
}

void TTelemetryRecording::Write(TTelemetryRow& row) {
    row.Time = Time();
    Writer->Write(row);
    ++RowCount;
}
