#pragma once

// The simulated rover on its pseudo-terminal with its motors running (so that the traces move),
// keeping every packet it has written, for tests that compare what a run recorded or sent on
// with what the rover sent.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/Packet.h"
#include "sim/RoverHost.h"

class TMovingRover {
public:
    TMovingRover() {
        TRoverHostOptions host;
        host.Rover.MotorsOn = true;
        host.OnPacketWritten = [this](const Packet& p, auto) {
            const std::lock_guard guard(Lock);
            Sent.push_back(p);
        };
        Host = std::make_unique<TRoverHost>(host);
        std::string error;
        EXPECT_TRUE(Host->Start(&error)) << error;
    }
    // Every packet written so far, in order.
    std::vector<Packet> SentSoFar() {
        const std::lock_guard guard(Lock);
        return Sent;
    }
    QString PortName() const { return QString::fromStdString(Host->PortName()); }
    void Stop() { Host->Stop(); }

private:
    std::unique_ptr<TRoverHost> Host;
    std::mutex Lock;
    std::vector<Packet> Sent;
};
