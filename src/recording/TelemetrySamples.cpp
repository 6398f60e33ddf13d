/*
 * Joins the rover's separate signals into rows and passes each one to a single callback.
 * References are held back until their actual value comes, while a channel update makes a row at
 * once.
 */
#include "recording/TelemetrySamples.h"

void TTelemetrySamples::Follow(TRoverModel& rover, QObject* context, TTake take) {
    // Connections made by an earlier call stay until their own context dies. That context must be
    // gone first, or each signal would be handled twice, both times through the new callback.
    Take = std::move(take);
    PendingRefVelocity.reset();
    PendingRefPosition.reset();
    QObject::connect(
        &rover, &TRoverModel::MotionSampleReceived, context,
        [this](TMotionQuantity quantity, int16_t value) { TakeMotion(quantity, value); });
    QObject::connect(&rover, &TRoverModel::ChannelUpdated, context,
                     [this, &rover](int channel) { TakeChannel(rover, channel); });
}

void TTelemetrySamples::TakeMotion(TMotionQuantity quantity, int16_t value) {
    TTelemetryRow row;
    switch (quantity) {
        case TMotionQuantity::RefVelocity:
            PendingRefVelocity = value;
            return;
        case TMotionQuantity::RefPosition:
            PendingRefPosition = value;
            return;
        case TMotionQuantity::Velocity:
            // Taking the reference empties it, so it joins one row at most: 120 then 118 gives
            // both values, and a following 119 without a new reference gives a velocity alone.
            row.RefVelocity = std::exchange(PendingRefVelocity, std::nullopt);
            row.Velocity = value;
            break;
        case TMotionQuantity::Position:
            row.RefPosition = std::exchange(PendingRefPosition, std::nullopt);
            row.Position = value;
            break;
    }
    Take(row);
}

void TTelemetrySamples::TakeChannel(const TRoverModel& rover, int channel) {
    const TReceiverChannel& values = rover.Channel(channel);
    TTelemetryRow row;
    (channel == 1 ? row.Frequency1 : row.Frequency2) = values.Frequency;
    (channel == 1 ? row.Amplitude1 : row.Amplitude2) = values.Amplitude;
    (channel == 1 ? row.Phase1 : row.Phase2) = values.Phase;
    Take(row);
}
