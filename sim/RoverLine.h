#pragma once

// The rover's end of the serial line: the firmware, the pace of a 115200 baud 8N1 line,
// injected faults and hang-ups. Deterministic: the caller supplies the time, so the tests
// drive it with a simulated clock and the host with the real one.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "protocol/Packet.h"
#include "sim/RoverFirmware.h"
#include "sim/SimOptions.h"
#include "sim/SimRandom.h"

struct TLineByte {
    uint8_t Byte = 0;
    TSimTime Due = 0;         // when its last bit has left the rover
    bool EndsPacket = false;  // the last byte of Whole as the firmware sent it
    Packet Whole;
};

class TRoverLine {
public:
    explicit TRoverLine(const TRoverSimOptions& options);

    // Bytes heard from the PC at `now`; nothing is heard while the line is down.
    void Receive(const uint8_t* bytes, size_t count, TSimTime now);
    // Runs the firmware up to `now` and queues what it sends.
    void Advance(TSimTime now);
    // The queued bytes whose time has come, oldest first. Each byte is due one byte time
    // after the one before it, so the line never carries more than 11,520 bytes per second.
    std::vector<TLineByte> TakeDue(TSimTime now);
    // When something next has to happen: a firmware event, a hang-up starting or ending.
    TSimTime NextEvent(TSimTime now) const;
    // When the oldest queued byte falls due; far in the future when none is queued.
    TSimTime NextDue() const;
    // False during an injected hang-up.
    bool IsUp(TSimTime now) const;

    TRoverFirmware& Firmware() { return Rover; }
    size_t Queued() const { return Pending.size(); }

private:
    void Queue(const Packet& packet, TSimTime now);
    void QueueByte(uint8_t byte, TSimTime now, const Packet* ends);
    void TopUpLineRate(TSimTime now);

    TRoverSimOptions Options;
    TRoverFirmware Rover;
    TSimRandom Faults;
    std::deque<TLineByte> Pending;
    TSimTime LineFree = 0;  // when the last queued byte has left
};
