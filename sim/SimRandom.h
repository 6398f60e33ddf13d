#pragma once

// A small random generator with a fixed algorithm (splitmix64), so that a seed replays the
// same faults and noise on every platform and library.

#include <cstdint>

class TSimRandom {
public:
    explicit TSimRandom(uint64_t seed) : State(seed) {}

    uint64_t Next() {
        uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    bool Chance(double probability) { return probability > 0 && Unit() < probability; }
    uint8_t Byte() { return static_cast<uint8_t>(Next() >> 56); }
    // Uniform in [low, high].
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
    }

private:
    uint64_t State;
};
