#include "sim/ReceiverModel.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double Fraction = 4096;  // r1 and r2 carry 12 fraction bits; r0 is a whole number
constexpr double Pole = 0.99;      // radius of the default resonators' poles

struct TResonator {
    int16_t R0, R1, R2;
};

double Angle(int16_t frequency) {
    return 2 * std::numbers::pi * frequency * TReceiverModel::SamplePeriod;
}

// The resonator's response (1/r0) / (1 + r1 z^-1 + r2 z^-2) at the tone's frequency.
std::complex<double> Response(TResonator r, int16_t frequency) {
    const std::complex<double> z1 = std::polar(1.0, -Angle(frequency));
    const std::complex<double> d = 1.0 + (r.R1 / Fraction) * z1 + (r.R2 / Fraction) * z1 * z1;
    return 1.0 / (static_cast<double>(r.R0) * d);
}

// A resonator tuned to the frequency, scaled for a gain of one there.
TResonator Tuned(int16_t frequency) {
    TResonator r{
        1, static_cast<int16_t>(std::lround(-2 * Pole * std::cos(Angle(frequency)) * Fraction)),
        static_cast<int16_t>(std::lround(Pole * Pole * Fraction))};
    r.R0 = static_cast<int16_t>(std::lround(std::abs(Response(r, frequency))));
    return r;
}

const TResonator DefaultResonator1 = Tuned(TReceiverModel::Frequency1);
const TResonator DefaultResonator2 = Tuned(TReceiverModel::Frequency2);

int Index(uint8_t reg) {
    return (reg - TReceiverModel::FirstRegister) / 2;
}

int8_t Component(double v) {
    return static_cast<int8_t>(std::clamp(std::lround(v), -127L, 127L));
}

}  // namespace

TReceiverModel::TReceiverModel(uint64_t seed) : Noise(seed ^ 0x52454345495645ull) {
    for (uint8_t reg = FirstRegister; reg <= LastRegister; reg += 2) {
        Registers[Index(reg)] = DefaultCoefficient(reg);
    }
}

bool TReceiverModel::IsRegister(uint8_t reg) {
    return reg >= FirstRegister && reg <= LastRegister && reg % 2 == 0;
}

void TReceiverModel::SetCoefficient(uint8_t reg, int16_t value) {
    if (IsRegister(reg)) {
        Registers[Index(reg)] = value;
    }
}

int16_t TReceiverModel::Coefficient(uint8_t reg) const {
    return IsRegister(reg) ? Registers[Index(reg)] : int16_t{0};
}

int16_t TReceiverModel::DefaultCoefficient(uint8_t reg) {
    // Phase detector filter Pd (f0, f1, e1) and loop filter Ld (h0, h1, g1) of the PLL, in
    // 8 fraction bits; they are kept and read back but do not change the reports.
    switch (reg) {
        case 0x10:
            return 256;
        case 0x12:
            return 0;
        case 0x14:
            return -230;
        case 0x16:
            return 300;
        case 0x18:
            return -280;
        case 0x1A:
            return -256;
        case 0x20:
            return DefaultResonator1.R0;
        case 0x22:
            return DefaultResonator1.R1;
        case 0x24:
            return DefaultResonator1.R2;
        case 0x26:
            return DefaultResonator2.R0;
        case 0x28:
            return DefaultResonator2.R1;
        case 0x2A:
            return DefaultResonator2.R2;
        default:
            return 0;
    }
}

TChannelReport TReceiverModel::Report(int channel, uint8_t receiverMode) {
    const bool tone = (Message & (channel == 1 ? 1 : 2)) != 0;
    const int16_t frequency = Frequency(channel);
    // The raw phase at which the PC's corrected phase comes out as 0.
    double phase = frequency * 4 * std::numbers::pi * SamplePeriod - std::numbers::pi / 2;
    double amplitude = tone ? ToneAmplitude : 0;
    if (receiverMode != 1) {
        const uint8_t base = channel == 1 ? Resonator1Register : Resonator2Register;
        const TResonator actual{Coefficient(base), Coefficient(base + 2), Coefficient(base + 4)};
        const TResonator nominal = channel == 1 ? DefaultResonator1 : DefaultResonator2;
        const std::complex<double> response =
            actual.R0 == 0 ? std::complex<double>(1e6) : Response(actual, frequency);
        amplitude *= std::abs(response);
        phase += std::arg(response) - std::arg(Response(nominal, frequency)) +
                 (Coefficient(PhiRegister) - RightPhaseShift) * std::numbers::pi / 180;
    }
    const double noiseI = Noise.Between(-1, 1);
    const double noiseQ = Noise.Between(-1, 1);
    return TChannelReport{Component(amplitude * std::cos(phase) + noiseI),
                          Component(amplitude * std::sin(phase) + noiseQ)};
}
