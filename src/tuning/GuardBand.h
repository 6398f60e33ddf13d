#pragma once

// What the guard watches for in one quantity's telemetry, sample by sample: the actual leaving
// the band of the reference's range widened by that range on each side, or the error not back
// within 2 % of that range for three times the longest settling seen in this mode (at least
// 2 s). Both apply from the reference's first step after Arm (a change of at least MinimumStep
// from one sample to the next, such as the motors starting): until then the rover holds still
// or the loop is between steps, and nothing is judged. The range holds every reference since
// Arm and the actual where it stood then. Time is counted in samples.

#include <optional>

struct TGuardTrip {
    enum TKind { LeftBand, NotSettled } Kind;
    double SecondsAfterStep;  // since the last reference change, or since Arm when none
    double SettlingLimit;     // seconds, for NotSettled
};

class TGuardBand {
public:
    static constexpr double MinimumLimit = 2.0;       // seconds
    static constexpr double BackWithinSeconds = 0.1;  // inside the 2 % band this long is back
    static constexpr double SettlingShare = 0.02;

    explicit TGuardBand(double samplePeriod) : Period(samplePeriod) {}

    // Watches afresh from the next sample.
    void Arm();
    // A run of this mode settled in `seconds`: the settling limit grows to three times the
    // longest.
    void NoteSettling(double seconds);
    double SettlingLimit() const;

    // One sample pair: the trip it makes, or nothing.
    std::optional<TGuardTrip> Take(double reference, double actual);

private:
    double Period;
    double LongestSettling = 0;
    bool Fresh = true;
    double Low = 0;
    double High = 0;
    double LastReference = 0;
    long SinceStep = 0;    // samples since the last reference change or Arm
    long OutsideFor = 0;   // samples since the error was last back within the band
    long InsideFor = 0;    // samples the error has been within the band in a row
    bool Stepped = false;  // the reference has stepped since Arm
};
