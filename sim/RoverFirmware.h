#pragma once

// The rover's firmware as the PC meets it: frames the bytes it hears into packets, answers
// every command the PC sends, runs the drive and the receiver on a 4 ms sample clock and
// streams their telemetry. Deterministic: time only moves through Advance.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "protocol/Packet.h"
#include "sim/MotionModel.h"
#include "sim/ReceiverModel.h"
#include "sim/SimOptions.h"

class TRoverFirmware {
public:
    static constexpr uint8_t VersionMajor = 1;
    static constexpr uint8_t VersionMinor = 4;
    static constexpr TSimTime SamplePeriod = 4 * SimMillisecond;
    static constexpr TSimTime ReceiverPeriod = 10 * SimMillisecond;  // channels take turns
    static constexpr TSimTime FrequencyPeriod = SimSecond;

    explicit TRoverFirmware(const TRoverSimOptions& options);

    // One byte from the PC, framed by a sliding five-byte window: a window whose checksum
    // fails loses its oldest byte.
    void ReceiveByte(uint8_t byte);
    void Receive(const Packet& packet);
    // Runs every sample and report due up to `now`.
    void Advance(TSimTime now);
    // When the firmware next has something to send, unless a packet arrives first.
    TSimTime NextEvent() const;
    // Runs one motion sample at once and queues its four packets (line-rate streaming).
    void EmitSample();
    // Packets to send, oldest first; taking them empties the queue.
    std::vector<Packet> TakeOutput();

    bool Synchronous() const { return PacketMode == 1; }
    uint8_t ReceiverMode() const { return WaveMode; }
    bool Receiving() const { return WaveMode >= 1 && WaveMode <= 5; }
    const TMotionModel& Motion() const { return Drive; }
    uint8_t EepromByte(uint8_t address) const { return Eeprom[address]; }

private:
    void Send(int command, int p1, int p2, int p3) {
        Output.push_back(Packet::Make(command, p1, p2, p3));
    }
    void SendValue(int command, int p1, int16_t value) {
        Output.push_back(Packet::MakeValue(command, p1, value));
    }
    void SendState();
    void SendFrequencies();
    void HandleSpecial(const Packet& p);
    void HandleControllerCoefficient(const Packet& p);
    void HandleReceiverCoefficient(const Packet& p);
    void RunSample(bool stream);

    TRoverSimOptions Options;
    std::deque<uint8_t> Window;
    std::vector<Packet> Output;
    TMotionModel Drive;
    TReceiverModel Receiver;

    uint8_t RoverNumber;
    uint8_t Semester = 1;
    uint8_t PacketMode = 0;
    uint8_t WaveMode = 0;
    std::array<uint8_t, 2> ConverterMode{1, 1};
    bool Debug = false;
    uint16_t Greetings = 0;
    std::array<uint8_t, 256> Eeprom;

    TSimTime NextSample = 0;
    TSimTime NextReport = 2 * SimMillisecond;  // off the sample instants
    TSimTime NextFrequencies = FrequencyPeriod;
    int NextChannel = 1;
};
