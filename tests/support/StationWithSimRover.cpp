/*
 * Carries bytes between the station and the simulated firmware one millisecond at a time. A step
 * delivers what the station wrote, lets the rover run, then feeds the rover's answers to the port
 * and dispatches them. What the station writes while dispatching therefore waits for the next
 * step.
 */
#include "support/StationWithSimRover.h"

#include "support/MemoryStationOptions.h"

TStationWithSimRover::TStationWithSimRover(const TRoverSimOptions& rover)
    : Station(MemoryStationOptions({&Velocity, &Position, &Comms}, Clock, Port)), Rover(rover) {
    Station.Supervisor.SetActivePage(TStationPage::NoWindow);
}

void TStationWithSimRover::Step() {
    Clock.WaitForEvents(1);
    SimNow += SimMillisecond;
    // What the station wrote in the millisecond before reaches the rover first.
    for (const char byte : Port->TakeWritten()) {
        Bytes.push_back(uint8_t(byte));
        if (Bytes.size() == 5) {
            Written.push_back({Packet::Make(Bytes[0], Bytes[1], Bytes[2], Bytes[3]), SimNow});
            Bytes.clear();
        }
        if (Deaf) {
            continue;
        }
        Partial.push_back(uint8_t(byte));
        Rover.Advance(SimNow);
        Rover.ReceiveByte(uint8_t(byte));
        if (Partial.size() == 5) {
            Heard.push_back({Packet::Make(Partial[0], Partial[1], Partial[2], Partial[3]), SimNow});
            Partial.clear();
        }
    }
    Rover.Advance(SimNow);
    QByteArray bytes;
    for (Packet p : Rover.TakeOutput()) {
        // The output is taken even while deaf, so it is discarded and does not arrive late once
        // the rover hears again.
        if (Deaf) {
            continue;
        }
        if (Tamper) {
            Tamper(p);
            // Built anew so that the fifth byte agrees with the changed fields: the station then
            // reads a well-formed packet with a wrong value.
            p = Packet::Make(p.Command, p.Parameter1, p.Parameter2, p.Parameter3);
        }
        Said.push_back({p, SimNow});
        for (const uint8_t b : p.Bytes()) {
            bytes.append(char(b));
        }
    }
    Port->Feed(bytes);
    Station.DispatchPortPackets();
}

void TStationWithSimRover::RunFor(uint32_t milliseconds, const std::function<void()>& each) {
    for (uint32_t i = 0; i < milliseconds; ++i) {
        Step();
        if (each) {
            each();
        }
    }
}

bool TStationWithSimRover::RunUntil(const std::function<bool()>& done, uint32_t milliseconds,
                                    const std::function<void()>& each) {
    for (uint32_t i = 0; i < milliseconds && !done(); ++i) {
        Step();
        if (each) {
            each();
        }
    }
    // Asked again because the last step may have fulfilled it; with zero milliseconds this is the
    // only call.
    return done();
}
