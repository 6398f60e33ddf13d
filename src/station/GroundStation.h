#pragma once

// The ground station without its window: the serial port, the packet link over it, the link's
// supervisor, the rover model, the packet log and the acquisition, wired together. A window
// shows it and takes the operator's actions to it; a run without a window drives it alone.

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "acquisition/Acquisition.h"
#include "link/BytePort.h"
#include "protocol/PacketDump.h"
#include "protocol/PacketLink.h"
#include "recording/ReplayPort.h"
#include "rover/RoverModel.h"
#include "station/LinkSupervisor.h"
#include "station/RoundTrip.h"
#include "station/StationPage.h"
#include "tuning/RunList.h"

class TLinkClock;

struct TStationOptions {
    QStringList Ports;                  // try exactly these, in this order; empty: search
    TChartSurfaces Surfaces;            // the charts' pictures
    TLinkClock* Clock = nullptr;        // null: the system's
    std::unique_ptr<TDevicePort> Port;  // null: the system's serial and network ports
    // The time a run is stamped with, in milliseconds since 1970; null: the system's clock.
    std::function<int64_t()> RunClock;

    // A recorded session in place of the rover, for the window and the conversion alike:
    // `session` becomes the device port and its path the one port name, and runs are stamped
    // with the recorded time. Returns the port, which the station owns once made.
    TReplayPort& Replay(std::unique_ptr<TReplayPort> session);
};

class TGroundStation : public QObject {
    Q_OBJECT
public:
    explicit TGroundStation(TStationOptions options, QObject* parent = nullptr);
    ~TGroundStation() override;

    // Hands a complete window to the handlers of `page` (see TStationPage); then every good
    // packet, whatever the page, to the reply handler. A window with a bad checksum reaches
    // only the packet log.
    void DispatchPacket(TLinkStatus status, const Packet& packet, TStationPage page);
    // Every window the bytes the port holds complete, one after the other, to the handlers of
    // no page: a station that is fed its bytes (a replay converted, a session read) needs no
    // tick and no event loop.
    void DispatchPortPackets();

    // The link stops for good; the serial device is freed at once.
    void Release();

    // The device the link goes through.
    TDevicePort& Port() { return *Device; }

private:
    std::unique_ptr<TDevicePort> Device;

public:
    TPacketLink Link;
    TLinkSupervisor Supervisor;
    TRoverModel Rover;
    TPacketLog Log;
    TAcquisition Acquisition;
    TRunList Runs;  // every capture of the stepped graph, as a run
    TRoundTrip RoundTrip;
};
