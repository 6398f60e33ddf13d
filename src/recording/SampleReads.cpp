/*
 * Slides a five-byte window over the stream and tells whether a counted packet ended in the read;
 * window and count outlive the call, so a packet split over two reads is found in the second.
 */
#include "recording/SampleReads.h"

#include "protocol/Packet.h"

namespace {

constexpr uint64_t FiveBytes = 0xFF'FFFF'FFFF;

// The exclusive or of the window's five bytes: zero when the last is the others' checksum.
uint8_t Checksum(uint64_t window) {
    // Each fold halves the span: 10 00 e8 03 fb ends as 0 in the low byte, and the cast drops the
    // leftovers above it.
    window ^= window >> 32;
    window ^= window >> 16;
    window ^= window >> 8;
    return uint8_t(window);
}

}  // namespace

bool TSampleReads::IsCounted(uint8_t command, uint8_t parameter1) const {
    switch (command) {
        case Code(PacketCommand::VelocityData):
            return Counted.Velocity && parameter1 == 1;
        case Code(PacketCommand::PositionData):
            return Counted.Position && parameter1 == 1;
        case Code(PacketCommand::ReceiverData):
            return Counted.Receiver && (parameter1 == 1 || parameter1 == 2);
        default:
            return false;
    }
}

bool TSampleReads::Take(const QByteArray& read) {
    bool sample = false;
    for (const char byte : read) {
        Window = ((Window << 8) | uint8_t(byte)) & FiveBytes;
        if (++Count < 5) {
            continue;
        }
        if (Checksum(Window) != 0) {
            Count = 4;  // the oldest byte is dropped
            continue;
        }
        Count = 0;
        // Later packets are still framed once a sample is found: only the kind check is skipped.
        sample = sample || IsCounted(uint8_t(Window >> 32), uint8_t(Window >> 24));
    }
    return sample;
}
