/*
 * Wires the station's parts around one packet link and routes what arrives on it. The supervisor
 * announces a packet, DispatchPacket passes it to the handlers its page calls for, and the rover
 * model's signals carry the results on to the supervisor and the acquisition.
 */
#include "station/GroundStation.h"

#include "link/COMPort.h"
#include "link/LinkClock.h"

// The supervisor and the rover keep using the device and the link, so the order of the members in
// the class matters: Device and Link are built before their users and destroyed after them.
TGroundStation::TGroundStation(TStationOptions options, QObject* parent)
    : QObject(parent),
      Device(options.Port ? std::move(options.Port) : std::make_unique<TCOMPort>()),
      Link(options.Clock != nullptr ? *options.Clock : SystemLinkClock()),
      Supervisor(*Device, Link, options.Ports),
      Rover(Link),
      Acquisition(Rover, options.Surfaces) {
    Link.SetPort(Device.get());
    connect(&Supervisor, &TLinkSupervisor::PacketReady, this,
            [this](int page) { DispatchPacket(Link.Status(), Link.Current(), page); });
    connect(&Supervisor, &TLinkSupervisor::GreetingAnswered, this,
            [this] { Log.Add(Link.Status(), Link.Window()); });
    // Closes the loop of a connection: the rover's version reply, decoded by the model, tells the
    // supervisor that a rover is there.
    connect(&Rover, &TRoverModel::VersionReported, &Supervisor,
            &TLinkSupervisor::MarkRoverDetected);
    connect(&Supervisor, &TLinkSupervisor::SearchShown, &Rover, &TRoverModel::NewConnection);
    connect(&Rover, &TRoverModel::MotionSampleReceived, &Acquisition,
            &TAcquisition::TakeMotionSample);
    connect(&Rover, &TRoverModel::ReceiverTelemetryHandled, &Acquisition,
            &TAcquisition::RedrawCommsGraph);
}

TGroundStation::~TGroundStation() = default;

void TGroundStation::DispatchPacket(int status, const Packet& packet, int page) {
    switch (page) {
        case 0:
            if (status == 1) {
                Rover.HandleMotionTelemetry(packet);
            }
            break;
        case 1:
            if (status == 1) {
                Rover.HandleReceiverTelemetry(packet);
            }
            break;
        case 2:
            Log.Add(status, packet);
            break;
        // Both handlers can be given every packet because each picks its own command bytes: 0x10
        // and 0x11 for motion, 0x43 for the receiver.
        case NoWindow:
            if (status == 1) {
                Rover.HandleMotionTelemetry(packet);
                Rover.HandleReceiverTelemetry(packet);
            }
            break;
        default:
            break;
    }
    if (status == 1) {
        Rover.HandleRoverReply(packet);
    }
}

void TGroundStation::Release() {
    Supervisor.Release();
}
