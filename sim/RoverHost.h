#pragma once

// Runs the simulated rover on its own thread behind a pseudo-terminal, for `dorvik --simulate`,
// the tests and the benchmarks; or behind a real serial device.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "protocol/Packet.h"
#include "sim/RoverLine.h"
#include "sim/SimOptions.h"

struct TRoverHostOptions {
    std::string LinkPath;    // a symlink kept pointing at the pseudo-terminal; empty: none
    std::string DevicePath;  // serve this serial device (raw 115200 8N1) instead of a pty
    TRoverSimOptions Rover;
    // Called on the rover's thread right after the last byte of a packet has been written.
    std::function<void(const Packet&, std::chrono::steady_clock::time_point)> OnPacketWritten;
    // Called on the rover's thread with the bytes just written, faults included (each with the
    // packet it ends, if any), the number of hang-ups before them and the time: the exact
    // stream a program on the port was offered, connection by connection.
    std::function<void(const TLineByte* bytes, size_t count, uint64_t hangUps,
                       std::chrono::steady_clock::time_point)>
        OnBytesWritten;
};

struct TRoverHostStats {
    uint64_t PacketsSent = 0;  // packets whose last byte was written
    uint64_t BytesSent = 0;
    uint64_t BytesLost = 0;  // refused by a full terminal buffer (nobody reading)
    uint64_t HangUps = 0;
};

class TRoverHost {
public:
    explicit TRoverHost(TRoverHostOptions options = {});
    ~TRoverHost();
    TRoverHost(const TRoverHost&) = delete;
    TRoverHost& operator=(const TRoverHost&) = delete;

    // Creates the pseudo-terminal (or opens the device) and starts the rover. False with
    // `error` set on failure.
    bool Start(std::string* error);
    void Stop();
    // The name a program opens to reach the rover: the link when one is kept, else the slave
    // (which changes after a hang-up), or the device.
    std::string PortName() const;
    TRoverHostStats Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> D;
};
