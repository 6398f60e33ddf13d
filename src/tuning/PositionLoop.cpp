#include "tuning/PositionLoop.h"

#include <algorithm>

namespace {
// Keeps a diverging filter finite without overflowing the products of its next sample.
constexpr int64_t StateLimit = int64_t{1} << 46;

int64_t Bounded(int64_t v) {
    return std::clamp(v, -StateLimit, StateLimit);
}
}  // namespace

TPositionLoop::TPositionLoop(const TRoverProfile& profile, const TLoopCoefficients& k)
    : Profile(profile), B0(k[0]), B1(k[1]), A1(k[2]), D0(k[3]), D1(k[4]), C1(k[5]) {}

int64_t TPositionLoop::Round(int64_t value) const {
    const int bits = Profile.FractionBits;
    switch (Profile.Rounding) {
        case TProfileRounding::Floor:
            return value >> bits;
        case TProfileRounding::Nearest:
            return (value + (int64_t{1} << bits >> 1)) >> bits;
        case TProfileRounding::TowardZero:
            return value / (int64_t{1} << bits);
    }
    return value >> bits;
}

void TPositionLoop::Settle(int32_t reference, int32_t position) {
    const int64_t one = int64_t{1} << Profile.FractionBits;
    // A first-order filter held at input x settles at (n0 + n1) x / (1 + m1), with the
    // coefficients' fraction bits: one + m1 is 0 for an integrator.
    const auto settled = [one](int64_t n0, int64_t n1, int64_t m1, int64_t x) -> int64_t {
        return one + m1 == 0 ? 0 : Bounded((n0 + n1) * x * one / (one + m1));
    };
    LastPosition = position;
    FeedbackState = settled(D0, D1, C1, position);
    LastError = reference - Round(FeedbackState);
    ForwardState = settled(B0, B1, A1, LastError);
}

int TPositionLoop::Drive(int32_t reference, int32_t position) {
    FeedbackState = Bounded(D0 * position + D1 * LastPosition - Round(C1 * FeedbackState));
    LastPosition = position;
    const int64_t error = Bounded(reference - Round(FeedbackState));
    ForwardState = Bounded(B0 * error + B1 * LastError - Round(A1 * ForwardState));
    LastError = error;
    const int64_t width = Profile.DriveCentre + Round(ForwardState);
    AtLimit = width <= Profile.DriveLow || width >= Profile.DriveHigh;
    return int(std::clamp<int64_t>(width, Profile.DriveLow, Profile.DriveHigh));
}
