// The guard: when its band trips on synthetic responses, and, against the simulated rover,
// a manual upload of a runaway set that it catches and undoes.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <optional>

#include "sim/MotionModel.h"
#include "support/StationWithSimRover.h"
#include "tuning/Guard.h"
#include "tuning/GuardBand.h"

namespace {
constexpr double Period = 0.004;

// The simulated rover's position reference: 0 while the motors are off for the first ten
// samples, then +-2000 with 250 samples a level, starting high.
constexpr int Start = 10;
double SquareWave(int sample) {
    return sample < Start ? 0 : ((sample - Start) / 250) % 2 == 0 ? 2000 : -2000;
}

// The actual as `Response` makes it from the reference and the sample number.
struct TBandRun {
    std::function<double(double reference, int sample)> Response;
    int Samples;
    double LongestSettling = 0;  // seconds noted before
    std::function<double(int sample)> Reference = SquareWave;
};

std::optional<TGuardTrip> Watch(const TBandRun& run, int* tripSample = nullptr) {
    TGuardBand band(Period);
    band.NoteSettling(run.LongestSettling);
    band.Arm();
    for (int i = 0; i < run.Samples; ++i) {
        const double reference = run.Reference(i);
        if (std::optional<TGuardTrip> trip = band.Take(reference, run.Response(reference, i))) {
            if (tripSample != nullptr) {
                *tripSample = i;
            }
            return trip;
        }
    }
    return std::nullopt;
}

TEST(GuardBand, TripsOnlyOnAResponseThatLeavesItsBandOrDoesNotSettle) {
    struct Case {
        const char* What;
        TBandRun Run;
        std::optional<TGuardTrip::TKind> Trip;
        int TripSample;  // -1: not checked
    };
    const Case cases[] = {
        {"a perfect follower", {[](double r, int) { return r; }, 3000}, std::nullopt, -1},
        {"an overshoot of 90 % stays in the band",
         {[](double r, int i) { return i >= Start + 250 && (i - Start) % 250 < 20 ? 2.9 * r : r; },
          3000},
         std::nullopt,
         -1},
        // The range holds the actual where it stood: 0 .. 2000 at first, -2000 .. 2000 after
        // the first step, widened by itself on each side.
        {"a runaway past the band",
         {[](double, int i) { return -30.0 * i; }, 3000},
         TGuardTrip::LeftBand,
         67},  // the band -2000 .. 4000 before the wave's first change
        {"a response stuck at zero never settles",
         {[](double, int) { return 0.0; }, 3000},
         TGuardTrip::NotSettled,
         Start + 500},  // 2 s after the motors start
        {"a longer settling seen before stretches the limit",
         {[](double, int) { return 0.0; }, 3000, 1.0},
         TGuardTrip::NotSettled,
         Start + 750},
        {"an actual that wanders while the motors are off is not judged",
         {[](double r, int i) { return i < Start ? 3.0 * i : r; }, 3000},
         std::nullopt,
         -1},
        {"a still reference judges nothing, however the actual moves",
         {[](double r, int i) { return r + i * 100.0; }, 3000, 0, [](int) { return 5.0; }},
         std::nullopt,
         -1},
    };
    for (const Case& c : cases) {
        int sample = -1;
        const std::optional<TGuardTrip> trip = Watch(c.Run, &sample);
        ASSERT_EQ(trip.has_value(), c.Trip.has_value()) << c.What;
        if (trip) {
            EXPECT_EQ(trip->Kind, *c.Trip) << c.What;
            EXPECT_EQ(sample, c.TripSample) << c.What;
        }
    }
}

TEST(GuardBand, TellsTheTimeSinceTheLastStepAndTheLimit) {
    int sample = -1;
    const std::optional<TGuardTrip> trip = Watch(
        {[](double r, int i) { return i < 300 ? r : -2000 - 60.0 * (i - 300); }, 1000}, &sample);
    ASSERT_TRUE(trip);
    // The step down is at sample 260; the actual passes -6000 at sample 367.
    EXPECT_EQ(sample, 367);
    EXPECT_NEAR(trip->SecondsAfterStep, (367 - 260 + 1) * Period, 1e-9);
    TGuardBand band(Period);
    EXPECT_DOUBLE_EQ(band.SettlingLimit(), 2.0);
    band.NoteSettling(0.5);
    EXPECT_DOUBLE_EQ(band.SettlingLimit(), 2.0);
    band.NoteSettling(0.9);
    EXPECT_NEAR(band.SettlingLimit(), 2.7, 1e-12);
}

// Manual tuning against the simulated rover: with the guard watching uploads, the runaway set
// b0 = -192 uploaded while an acquisition runs is caught, and the set before is back.
TEST(ManualGuard, AnUploadThatRunsAwayIsStoppedAndTheLastGoodSetRestored) {
    TStationWithSimRover link;
    TGuard guard(link.Station.Rover, link.Clock);
    const auto tick = [&] { guard.Restorer().Tick(); };
    QSignalSpy restored(&guard, &TGuard::Restored);
    TRoverModel& rover = link.Station.Rover;
    rover.SendControlMode(3);  // the rover reports its mode, which the guard follows
    link.Station.Acquisition.Start();
    link.RunFor(20);
    TCoefficientValues previous{};
    for (int i = 0; i < 6; ++i) {
        previous[size_t(i)] = TMotionModel::DefaultCoefficients[size_t(i)];
    }
    previous[13] = previous[16] = 1;  // r0 of both resonators
    guard.SetFallback(previous, QStringLiteral("the previous set"));
    guard.SetWatchUploads(true);

    TCoefficientValues runaway = previous;
    runaway[0] = -192;
    rover.UploadAll(runaway);
    link.RunFor(50, tick);
    EXPECT_TRUE(guard.Armed());
    rover.SendResetPosition();
    rover.SendMotors(true);
    ASSERT_TRUE(link.RunUntil([&] { return restored.count() == 1; }, 3000, tick));
    const QString message = restored.at(0).at(0).toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Guard: position left its band 0.2")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(
        QStringLiteral(" s after the step; restored the previous set (read back OK)")))
        << message.toStdString();
    EXPECT_TRUE(restored.at(0).at(1).toBool());
    EXPECT_FALSE(link.Rover.Motion().MotorsOn());
    EXPECT_EQ(link.Rover.Motion().Coefficient(0), 192);
}

TEST(ManualGuard, WithoutTheTickAnUploadIsNotWatched) {
    TStationWithSimRover link;
    TGuard guard(link.Station.Rover, link.Clock);
    link.Station.Rover.SendControlMode(3);
    link.RunFor(20);
    link.Station.Rover.UploadAll({});
    EXPECT_FALSE(guard.Armed());
    guard.SetWatchUploads(true);
    link.Station.Rover.UploadCoefficients(TCoefficientDialog::G);
    EXPECT_TRUE(guard.Armed());
    guard.SetWatchUploads(false);
    EXPECT_FALSE(guard.Armed());
}
}  // namespace
