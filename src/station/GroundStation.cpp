/*
 * Wires the station's parts together by Qt signals and routes each packet to them. The
 * supervisor's PacketReady enters DispatchPacket with the page it names; a caller that feeds the
 * port itself uses DispatchPortPackets, which ends in the same routing. Packets reach the rover
 * model, whose signals drive the acquisition, and a completed capture becomes an entry of Runs.
 * TStationOptions::Replay has to be called before the options are moved into the constructor.
 */
#include "station/GroundStation.h"

#include <QDateTime>

#include "link/LinkClock.h"
#include "link/PortByName.h"

TGroundStation::TGroundStation(TStationOptions options, QObject* parent)
    : QObject(parent),
      Device(options.Port ? std::move(options.Port) : std::make_unique<TPortByName>()),
      Link(options.Clock != nullptr ? *options.Clock : SystemLinkClock()),
      Supervisor(*Device, Link, options.Ports),
      Rover(Link, [this] { return Supervisor.RoverDetected(); }),
      Acquisition(Rover, options.Surfaces),
      RoundTrip(Link, options.Clock != nullptr ? *options.Clock : SystemLinkClock()) {
    Link.SetPort(Device.get());
    connect(&Supervisor, &TLinkSupervisor::PacketReady, this,
            [this](TStationPage page) { DispatchPacket(Link.Status(), Link.Current(), page); });
    connect(&Supervisor, &TLinkSupervisor::GreetingAnswered, this, [this] {
        // The window that answers a greeting is logged whatever its status, but only a good packet
        // counts for the round trip.
        Log.Add(Link.Status(), Link.Window());
        if (Link.Status() == TLinkStatus::Packet) {
            RoundTrip.PacketArrived(Link.Current());
        }
    });
    connect(&Supervisor, &TLinkSupervisor::SearchShown, &RoundTrip, &TRoundTrip::Reset);
    connect(&Rover, &TRoverModel::VersionReported, &Supervisor,
            &TLinkSupervisor::MarkRoverDetected);
    connect(&Supervisor, &TLinkSupervisor::SearchShown, &Rover, &TRoverModel::NewConnection);
    connect(&Rover, &TRoverModel::MotionSampleReceived, &Acquisition,
            &TAcquisition::TakeMotionSample);
    connect(&Rover, &TRoverModel::ReceiverTelemetryHandled, &Acquisition,
            &TAcquisition::RedrawCommsGraph);
    std::function<int64_t()> clock = options.RunClock ? std::move(options.RunClock) : [] {
        return QDateTime::currentMSecsSinceEpoch();
    };
    connect(&Acquisition, &TAcquisition::CaptureCompleted, this,
            [this, clock = std::move(clock)](const TCapture& capture) {
                Runs.AddCapture(RunOfCapture(capture, Rover, clock()));
            });
}

TGroundStation::~TGroundStation() = default;

TReplayPort& TStationOptions::Replay(std::unique_ptr<TReplayPort> session) {
    // The reference is taken before the move: moving the unique_ptr leaves the port where it is,
    // so the clock below and the returned reference hold for as long as the port lives.
    TReplayPort& port = *session;
    Ports = {port.Path()};
    Port = std::move(session);
    // A run of a recorded session is stamped with the time since the recording began, of the
    // read that completed it, however fast the session plays.
    RunClock = [&port] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(port.RecordedTimeOfLastByte())
            .count();
    };
    return port;
}

void TGroundStation::DispatchPortPackets() {
    // A bad window does not end the loop, only Incomplete does: bytes that hold a bad window and
    // then a good one still deliver the good one.
    for (TLinkStatus status; (status = Link.ReceivePacket()) != TLinkStatus::Incomplete;) {
        DispatchPacket(status, Link.Current(), TStationPage::NoWindow);
    }
}

void TGroundStation::DispatchPacket(TLinkStatus status, const Packet& packet, TStationPage page) {
    const bool good = status == TLinkStatus::Packet;
    switch (page) {
        case TStationPage::Control:
            if (good) {
                Rover.HandleMotionTelemetry(packet);
            }
            break;
        case TStationPage::Comms:
            if (good) {
                Rover.HandleReceiverTelemetry(packet);
            }
            break;
        case TStationPage::Packets:
            Log.Add(status, packet);
            break;
        case TStationPage::NoWindow:
            // No page chooses between them, so both telemetry handlers get the packet. A bad
            // window reaches nothing here, not even the log.
            if (good) {
                Rover.HandleMotionTelemetry(packet);
                Rover.HandleReceiverTelemetry(packet);
            }
            break;
    }
    if (good) {
        RoundTrip.PacketArrived(packet);
        Rover.HandleRoverReply(packet);
    }
}

void TGroundStation::Release() {
    Supervisor.Release();
}
