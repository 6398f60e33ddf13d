#pragma once

// The rover's side of the conversation, as the harness plays it: five-byte packets (command,
// three parameters, the XOR of those four) and a stream of motion telemetry. Written from
// the wire format alone; the harness shares no code with the program it measures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using TPacketBytes = std::array<uint8_t, 5>;

TPacketBytes MakePacket(uint8_t command, uint8_t parameter1, uint8_t parameter2,
                        uint8_t parameter3);

// What the program sends until the rover answers: 04 00 00 00 04.
extern const TPacketBytes Greeting;
// Firmware version 1.4: also marks the rover as detected.
extern const TPacketBytes VersionReply;
// Control mode Position: the Control page shows the position controls.
extern const TPacketBytes PositionModeReply;
// The rover reports synchronous packet mode: the window plots telemetry as in an acquisition.
extern const TPacketBytes SynchronousModeReply;
// The rover reports its motors on or off; the window answers with its own motor packet
// (12 03 .. or 12 00 ..) whenever its "Enable Motors" box changes.
TPacketBytes MotorStateReport(bool on);

// Motion telemetry, sample after sample: per sample the velocity reference and actual value,
// then the position reference and actual value (0x10 and 0x11, parameter 1 = 0 or 1, a
// signed 16-bit value low byte first). The references are square waves and the actual values
// follow them with a lag, so the traces move and a triggered display fires.
class TTelemetrySource {
public:
    // Appends the next `count` packets (a sample may be split across calls).
    void Append(size_t count, std::vector<uint8_t>* bytes);

private:
    void QueueSample();

    long Sample = 0;
    double Velocity = 0;
    double Position = 0;
    std::vector<TPacketBytes> Queued;  // packets of the current sample not yet handed out
};
