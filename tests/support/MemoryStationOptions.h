#pragma once

// The options of a station that tests drive: its port in memory, where the rover's device is
// named /dev/rover, its link on `clock`, its charts on `surfaces`.

#include <memory>

#include "link/MemoryPort.h"
#include "station/GroundStation.h"

// `port` is set to the memory port, which the station made with these options owns.
inline TStationOptions MemoryStationOptions(const TChartSurfaces& surfaces, TLinkClock& clock,
                                            TMemoryPort*& port) {
    TStationOptions options;
    options.Ports = {QStringLiteral("/dev/rover")};
    options.Surfaces = surfaces;
    options.Clock = &clock;
    auto memory = std::make_unique<TMemoryPort>();
    memory->SetDevices(options.Ports);
    port = memory.get();
    options.Port = std::move(memory);
    return options;
}
