#pragma once

// One fuzz input, run as a program (FuzzProgram.h) on a fresh ground station whose device is
// a memory port and whose clock moves only while it waits, with the properties that must hold
// after every operation checked as it goes.

#include <cstdint>
#include <optional>
#include <span>

#include "DrivenClock.h"
#include "FuzzProgram.h"
#include "ReceiveTrace.h"
#include "TransmitTrace.h"
#include "graph/ImageSurface.h"
#include "station/GroundStation.h"

class TMemoryPort;

class TStationRun {
public:
    explicit TStationRun(std::span<const uint8_t> program);
    TStationRun(const TStationRun&) = delete;
    TStationRun& operator=(const TStationRun&) = delete;

    // Runs the program to its end.
    void Run();

private:
    TStationOptions Options();
    // Runs one operation. Inside a wait of `waitLeft` ms, an operation that lets time pass
    // returns how much; any other returns nothing.
    std::optional<uint32_t> Step(bool waiting, uint32_t waitLeft);
    // The operations that run while the station waits up to `milliseconds`; returns the
    // milliseconds that passed.
    uint32_t RunDuringWait(uint32_t milliseconds);

    void Feed(std::span<const uint8_t> bytes);
    void Tick();
    void PortAction(TPortAction action);
    void Display(TDisplaySetting setting, uint8_t value);
    void PacketLog(TLogAction action);
    void Coefficients(int argument);
    void Composer(int argument);
    void RoverCommand(TRoverCommand command, uint8_t value);
    void Memo(int argument);

    // A complete window was handed on by the link's supervisor.
    void WindowHandedOn();
    void CheckLogRow();
    void CheckAfterStep();
    void CheckNotIdleWithBytesWaiting();

    TFuzzReader Program;
    TImageSurface Surfaces[3];  // velocity, position, comms
    TDrivenClock Clock;
    TMemoryPort* Device = nullptr;  // owned by the station
    TGroundStation Station;
    TReceiveTrace Receive;
    TTransmitTrace Transmit;
    TStationPage Page = TStationPage::Control;
    int TypedLines = 0;  // lines of the text last typed into the memo, until it is cleared
    bool Waiting = false;
};
