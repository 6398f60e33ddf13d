/*
 * Judges a response sample by sample, counting time in samples of Period seconds. Arm only marks
 * the band fresh; the next Take starts its range, and no trip is possible until the reference has
 * stepped. After that it trips when the value runs far outside the range seen or stays unsettled
 * too long.
 */
#include "tuning/GuardBand.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/StepResponse.h"

void TGuardBand::Arm() {
    Fresh = true;
}

void TGuardBand::NoteSettling(double seconds) {
    LongestSettling = std::max(LongestSettling, seconds);
}

double TGuardBand::SettlingLimit() const {
    return std::max(MinimumLimit, 3 * LongestSettling);
}

std::optional<TGuardTrip> TGuardBand::Take(double reference, double actual) {
    if (Fresh) {
        Fresh = false;
        Low = std::min(reference, actual);
        High = std::max(reference, actual);
        LastReference = reference;
        SinceStep = 0;
        InsideFor = 0;
        Stepped = false;
    }
    if (std::abs(reference - LastReference) >= MinimumStep) {
        SinceStep = 0;
        // Only the first step starts the settling count. Later ones leave it running, so a
        // reference that keeps stepping cannot hold off the limit.
        if (!std::exchange(Stepped, true)) {
            OutsideFor = 0;
        }
    }
    LastReference = reference;
    Low = std::min(Low, reference);
    High = std::max(High, reference);
    ++SinceStep;
    if (!Stepped) {
        return std::nullopt;
    }
    const double range = High - Low;
    const double afterStep = double(SinceStep) * Period;
    // With a range from 0 to 100 the value may go from -100 to 200.
    if (actual < Low - range || actual > High + range) {
        return TGuardTrip{TGuardTrip::LeftBand, afterStep, 0};
    }
    if (std::abs(reference - actual) <= SettlingShare * range) {
        // A short pass through the target does not clear the count; the value has to stay inside
        // for BackWithinSeconds.
        if (++InsideFor * Period >= BackWithinSeconds) {
            OutsideFor = 0;
        }
    } else {
        InsideFor = 0;
    }
    if (double(++OutsideFor) * Period > SettlingLimit()) {
        return TGuardTrip{TGuardTrip::NotSettled, afterStep, SettlingLimit()};
    }
    return std::nullopt;
}
