#pragma once

// The ground station without a window and the simulated rover's firmware joined through a port
// in memory, both on one driven clock: each millisecond the rover runs, what it sent arrives
// and is dispatched, and what the station wrote reaches the rover. Nothing sleeps, so a minute
// of trials runs in a moment and every packet's time is known to the nanosecond of the rover.

#include <functional>
#include <vector>

#include "graph/ImageSurface.h"
#include "link/MemoryPort.h"
#include "protocol/Packet.h"
#include "sim/RoverFirmware.h"
#include "station/GroundStation.h"
#include "support/DrivenLinkClock.h"

struct TTimedPacket {
    Packet Bytes;
    TSimTime At;  // on the rover's clock
};

class TStationWithSimRover {
public:
    explicit TStationWithSimRover(const TRoverSimOptions& rover = {});

    // Runs the clock on a millisecond at a time, calling `each` after every millisecond.
    void RunFor(uint32_t milliseconds, const std::function<void()>& each = {});
    // Runs until `done` holds, at most `milliseconds`; returns `done`.
    bool RunUntil(const std::function<bool()>& done, uint32_t milliseconds,
                  const std::function<void()>& each = {});
    TSimTime Now() const { return SimNow; }

    // While deaf the rover neither hears nor answers: a rover that stopped answering.
    bool Deaf = false;
    // Changes each packet the rover sends before the station reads it (a rover reading back a
    // wrong value); null: none.
    std::function<void(Packet&)> Tamper;

    TDrivenLinkClock Clock;
    TImageSurface Velocity, Position, Comms;
    TMemoryPort* Port = nullptr;  // owned by the station
    TGroundStation Station;
    TRoverFirmware Rover;
    std::vector<TTimedPacket> Written;  // every packet the station wrote, oldest first
    std::vector<TTimedPacket> Heard;    // every packet the rover heard
    std::vector<TTimedPacket> Said;     // every packet the rover sent

private:
    void Step();

    TSimTime SimNow = 0;
    std::vector<uint8_t> Bytes;    // of a packet the station has not written whole yet
    std::vector<uint8_t> Partial;  // of a packet the rover has not heard whole yet
};
