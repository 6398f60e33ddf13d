#pragma once

// The five-byte packet that the PC and the rover exchange, and the command set.
// Header-only: the simulated rover shares it.

#include <array>
#include <cstdint>

enum class PacketCommand : uint8_t {
    Startup = 0x04,
    EepromProgramByte = 0x07,
    EepromGetByte = 0x08,
    Special = 0x09,
    CommsMode = 0x0A,
    VelocityData = 0x10,
    PositionData = 0x11,
    PwmSetPulseWidth = 0x12,
    ControllerCoefficient = 0x20,
    AtdSetMode = 0x31,
    AtdGetState = 0x32,
    WaveMode = 0x40,
    WaveSendMessage = 0x41,
    ReceiverCoefficient = 0x42,
    ReceiverData = 0x43,
};

// Bit 7 of the command byte asks the rover to acknowledge the packet.
constexpr uint8_t RequestAckFlag = 0x80;

constexpr uint8_t Code(PacketCommand c) {
    return static_cast<uint8_t>(c);
}

struct Packet {
    uint8_t Command = 0;
    uint8_t Parameter1 = 0;
    uint8_t Parameter2 = 0;
    uint8_t Parameter3 = 0;
    uint8_t Checksum = 0;

    static constexpr uint8_t ChecksumOf(uint8_t c, uint8_t p1, uint8_t p2, uint8_t p3) {
        return static_cast<uint8_t>(c ^ p1 ^ p2 ^ p3);
    }
    // A packet with its checksum; arguments contribute their low eight bits.
    static constexpr Packet Make(int c, int p1, int p2, int p3) {
        const auto b = [](int v) { return static_cast<uint8_t>(v & 0xFF); };
        return Packet{b(c), b(p1), b(p2), b(p3), ChecksumOf(b(c), b(p1), b(p2), b(p3))};
    }
    // A packet carrying a signed 16-bit value, low byte in parameter 2.
    static constexpr Packet MakeValue(int c, int p1, int16_t value) {
        const auto u = static_cast<uint16_t>(value);
        return Make(c, p1, u & 0xFF, u >> 8);
    }
    constexpr bool IsValid() const {
        return ChecksumOf(Command, Parameter1, Parameter2, Parameter3) == Checksum;
    }
    // Parameters 2 and 3 as a signed 16-bit value.
    constexpr int16_t Value() const {
        return static_cast<int16_t>(static_cast<uint16_t>(Parameter2 | (Parameter3 << 8)));
    }
    constexpr std::array<uint8_t, 5> Bytes() const {
        return {Command, Parameter1, Parameter2, Parameter3, Checksum};
    }
    constexpr bool operator==(const Packet& o) const { return Bytes() == o.Bytes(); }
};
