#include "recording/SampleReads.h"

namespace {

bool IsSample(const Packet& packet) {
    switch (packet.Command) {
        case Code(PacketCommand::VelocityData):
        case Code(PacketCommand::PositionData):
            return packet.Parameter1 == 1;
        case Code(PacketCommand::ReceiverData):
            return packet.Parameter1 == 1 || packet.Parameter1 == 2;
        default:
            return false;
    }
}

}  // namespace

bool TSampleReads::Take(const QByteArray& read) {
    bool sample = false;
    for (const char byte : read) {
        Window.Slide(uint8_t(byte));
        if (Window.Test() == TLinkStatus::Packet && IsSample(Window.AsPacket())) {
            sample = true;
        }
    }
    return sample;
}
