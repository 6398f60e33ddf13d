#pragma once

// The ground station without a window, as a test drives it: its port in memory (where the
// rover's device is named /dev/rover), its link on a driven clock, its charts on plain images,
// its packet log enabled, and every signal of its rover and log written down in order.

#include <QObject>
#include <memory>

#include "graph/ImageSurface.h"
#include "link/MemoryPort.h"
#include "station/GroundStation.h"
#include "support/DrivenLinkClock.h"
#include "support/MemoryStationOptions.h"
#include "support/RoverSignals.h"

struct TStationOnMemory {
    TStationOnMemory() {
        Station.Log.SetEnabled(true);
        QObject::connect(&Station.Log, &TPacketLog::RowAdded, [this] { Said.Seen << "log row"; });
    }

    // Hands `packet` to the handlers of `page` as a window with `status`.
    void Dispatch(const Packet& packet, TStationPage page,
                  TLinkStatus status = TLinkStatus::Packet) {
        Station.DispatchPacket(status, packet, page);
    }

    TImageSurface Velocity;
    TImageSurface Position;
    TImageSurface Comms;
    TDrivenLinkClock Clock;
    TMemoryPort* Port = nullptr;  // owned by the station
    TGroundStation Station{MemoryStationOptions({&Velocity, &Position, &Comms}, Clock, Port)};
    TRoverSignals Said{Station.Rover};  // and "log row" for every row logged
};
