/*
 * Builds the rover's five-byte packets and generates its telemetry. Append hands packets out of a
 * queue that QueueSample refills with the four packets of the next sample, so the stream goes on
 * unbroken whatever counts the caller asks for.
 */
#include "RoverPackets.h"

#include <algorithm>

namespace {

constexpr uint8_t VelocityData = 0x10;
constexpr uint8_t PositionData = 0x11;
constexpr uint8_t Reference = 0;
constexpr uint8_t Actual = 1;

// Amplitudes and half periods (in samples) of the reference square waves; at the rover's
// 250 samples a second the velocity steps every half second, the position every second.
constexpr int VelocityStep = 250;
constexpr long VelocityHalfPeriod = 125;
constexpr int PositionStep = 2000;
constexpr long PositionHalfPeriod = 250;
// Share of the remaining distance the actual value covers per sample.
constexpr double Lag = 0.05;

TPacketBytes ValuePacket(uint8_t command, uint8_t which, int value) {
    // Two's complement, low byte first: -250 becomes 0xFF06 and goes out as 06 FF.
    const auto word = static_cast<uint16_t>(static_cast<int16_t>(value));
    return MakePacket(command, which, uint8_t(word & 0xFF), uint8_t(word >> 8));
}

int SquareWave(long sample, long halfPeriod, int amplitude) {
    // With a half period of 125, samples 0 to 124 give +amplitude, 125 to 249 give -amplitude, and
    // 250 starts over.
    return (sample / halfPeriod) % 2 == 0 ? amplitude : -amplitude;
}

}  // namespace

TPacketBytes MakePacket(uint8_t command, uint8_t parameter1, uint8_t parameter2,
                        uint8_t parameter3) {
    return {command, parameter1, parameter2, parameter3,
            uint8_t(command ^ parameter1 ^ parameter2 ^ parameter3)};
}

const TPacketBytes Greeting = MakePacket(0x04, 0, 0, 0);
const TPacketBytes VersionReply = MakePacket(0x09, 'v', 1, 4);
const TPacketBytes PositionModeReply = MakePacket(0x09, 'c', 3, 0);
const TPacketBytes SynchronousModeReply = MakePacket(0x0A, 1, 1, 0);

TPacketBytes MotorStateReport(bool on) {
    return MakePacket(0x12, 4, on ? 1 : 0, 0);
}

void TTelemetrySource::Append(size_t count, std::vector<uint8_t>* bytes) {
    while (count > 0) {
        // Refilled only when empty, since QueueSample replaces the whole queue and would lose
        // packets not yet handed out.
        if (Queued.empty()) {
            QueueSample();
        }
        const size_t now = std::min(count, Queued.size());
        for (size_t i = 0; i < now; ++i) {
            bytes->insert(bytes->end(), Queued[i].begin(), Queued[i].end());
        }
        Queued.erase(Queued.begin(), Queued.begin() + long(now));
        count -= now;
    }
}

void TTelemetrySource::QueueSample() {
    const int refVelocity = SquareWave(Sample, VelocityHalfPeriod, VelocityStep);
    const int refPosition = SquareWave(Sample, PositionHalfPeriod, PositionStep);
    // Kept as a double, so the fraction cut off in the packet is not lost to later samples: the
    // first step gives 0.05 * 250 = 12.5, sent as 12.
    Velocity += Lag * (refVelocity - Velocity);
    Position += Lag * (refPosition - Position);
    ++Sample;
    Queued = {ValuePacket(VelocityData, Reference, refVelocity),
              ValuePacket(VelocityData, Actual, int(Velocity)),
              ValuePacket(PositionData, Reference, refPosition),
              ValuePacket(PositionData, Actual, int(Position))};
}
