#pragma once

// Helpers for the simulated rover's tests: packets as readable text, and a rover driven by a
// simulated clock.

#include <cstdio>
#include <string>
#include <vector>

#include "protocol/Packet.h"
#include "sim/RoverFirmware.h"

inline std::string HexOf(const std::vector<Packet>& packets) {
    std::string text;
    for (const Packet& p : packets) {
        char buffer[20];
        std::snprintf(buffer, sizeof buffer, "%02X %02X %02X %02X %02X | ", p.Command, p.Parameter1,
                      p.Parameter2, p.Parameter3, p.Checksum);
        text += buffer;
    }
    return text;
}

// The firmware on a simulated clock that starts at 0.
class TClockedRover {
public:
    explicit TClockedRover(const TRoverSimOptions& options = {}) : Rover(options) {}

    std::vector<Packet> Send(const Packet& p) {
        Rover.Advance(Now);
        Rover.Receive(p);
        return Rover.TakeOutput();
    }
    // Runs the clock on by `span`; returns what the rover sent meanwhile.
    std::vector<Packet> RunFor(TSimTime span) {
        Now += span;
        Rover.Advance(Now);
        return Rover.TakeOutput();
    }
    TSimTime Time() const { return Now; }

    TRoverFirmware Rover;

private:
    TSimTime Now = 0;
};
