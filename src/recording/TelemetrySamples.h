#pragma once

// The rover's telemetry signals joined into samples, as the recordings and the publisher take
// them: a velocity or position sample (its reference with its actual value, which the rover
// sends one after the other) or a receiver channel's frequency, amplitude and phase. The
// sample's time is left to the taker.

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

#include "recording/TelemetryCsv.h"
#include "rover/RoverModel.h"

class TTelemetrySamples {
public:
    using TTake = std::function<void(TTelemetryRow& sample)>;

    // From now on hands every sample of `rover` to `take`, for as long as `context` lives.
    // A reference still waiting for its actual value is forgotten.
    void Follow(TRoverModel& rover, QObject* context, TTake take);

private:
    void TakeMotion(TMotionQuantity quantity, int16_t value);
    void TakeChannel(const TRoverModel& rover, int channel);

    TTake Take;
    std::optional<int16_t> PendingRefVelocity;  // a reference waiting for its actual value
    std::optional<int16_t> PendingRefPosition;
};
