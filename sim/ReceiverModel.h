#pragma once

// The rover's radio receiver as the PC sees it: two channels, each reported as the in-phase
// and quadrature outputs of a coherent demodulator, and the two channel frequencies.
//
// Each message tone arrives with amplitude 30 (the PC draws twice that, matching its 60-unit
// message wave). The reported phase is the one at which the PC's rebuilt wave lines up with
// the message, shifted by (phi - 40) degrees and by the resonator's phase error at the tone's
// frequency: a phase shift of 40 degrees with the default resonators is the right setting.

#include <array>
#include <cstdint>

#include "sim/SimRandom.h"

struct TChannelReport {
    int8_t InPhase = 0;
    int8_t Quadrature = 0;
};

class TReceiverModel {
public:
    static constexpr int16_t Frequency1 = 125;  // Hz: five cycles across the PC's comms graph
    static constexpr int16_t Frequency2 = 200;  // Hz: eight cycles
    static constexpr int ToneAmplitude = 30;
    static constexpr int RightPhaseShift = 40;       // degrees
    static constexpr double SamplePeriod = 0.00008;  // seconds, the demodulator's clock
    // Register numbers of the coefficients (parameter 1 of a write).
    static constexpr uint8_t FirstRegister = 0x10;
    static constexpr uint8_t LastRegister = 0x2A;
    static constexpr uint8_t PhiRegister = 0x1C;
    static constexpr uint8_t Resonator1Register = 0x20;  // r10, r11, r12 follow in steps of 2
    static constexpr uint8_t Resonator2Register = 0x26;

    explicit TReceiverModel(uint64_t seed);

    // Register 0x10..0x2A, even; other numbers are ignored (and read as 0).
    static bool IsRegister(uint8_t reg);
    void SetCoefficient(uint8_t reg, int16_t value);
    int16_t Coefficient(uint8_t reg) const;
    // The default coefficient of a register (the phase shift's is 0).
    static int16_t DefaultCoefficient(uint8_t reg);

    // 0 no message, 1 message 1 on channel 1, 2 message 2 on channel 2, 3 both.
    void SetMessage(uint8_t message) { Message = message; }
    uint8_t CurrentMessage() const { return Message; }

    // What channel 1 or 2 reports now; in receiver mode 1 ("Test Msg") the message is
    // reported as sent, bypassing the phase shifter and the demodulator.
    TChannelReport Report(int channel, uint8_t receiverMode);
    static int16_t Frequency(int channel) { return channel == 1 ? Frequency1 : Frequency2; }

private:
    std::array<int16_t, (LastRegister - FirstRegister) / 2 + 1> Registers{};
    uint8_t Message = 0;
    TSimRandom Noise;
};
