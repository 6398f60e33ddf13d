// The motor fit and the predictions, tried on the simulated rover with several motors: the fit
// and the predictions see only the profile and the captured samples, never the simulator.

#include <gtest/gtest.h>

#include "support/SimulatedRuns.h"
#include "tuning/MotorFit.h"
#include "tuning/PredictedFigures.h"
#include "tuning/RunFit.h"
#include "tuning/StepPrediction.h"
#include "tuning/StepPredictor.h"

namespace {

struct TMotorCase {
    const char* Name;
    TMotorOptions Motor;
};
// The first motor's empty braces take TMotorOptions' own defaults, which the tests read back
// through c.Motor. The other rows fill it by position, so a change in the order of its fields
// could change these motors without a compile error.
const TMotorCase Motors[] = {
    {"the default motor", {}},
    {"a slow, weak motor with much friction", {9000, 0.08, 0.03, 0.045}},
    {"a fast, heavy motor with little friction", {22000, 0.25, 0.01, 0.015}},
};

TEST(MotorFit, RecoversTheGainAndTimeConstantOfEachMotorWithinTenPerCent) {
    for (const TMotorCase& c : Motors) {
        const std::vector<TFitRun> runs = SimulatedRuns(c.Motor, SimulatedDefaults, 2);
        const TMotorFit fit = FitMotorModel(SimulatedProfile(), runs);
        ASSERT_TRUE(fit.Model) << c.Name << ": " << fit.Refusal;
        EXPECT_EQ(fit.Refusal, "") << c.Name;
        const TMotorModel& m = fit.Model->Motor;
        // The simulator's gain is its speed at full drive, which is 512 steps from the centre.
        EXPECT_NEAR(m.Gain, c.Motor.FullSpeed / 512, 0.1 * c.Motor.FullSpeed / 512) << c.Name;
        EXPECT_NEAR(m.TimeConstant, c.Motor.TimeConstant, 0.1 * c.Motor.TimeConstant) << c.Name;
        EXPECT_LT(fit.Model->ErrorPercent, 1) << c.Name;
        EXPECT_EQ(fit.Model->Runs, (std::vector<std::string>{"step 1", "step 2"})) << c.Name;
        EXPECT_EQ(fit.Model->Step.From, -2000) << c.Name;
        EXPECT_EQ(fit.Model->Step.To, 2000) << c.Name;
        // Before and After add up to CaptureLength, so a reference built from this step is as long
        // as a captured run; the prediction test relies on that when it checks its number of
        // positions.
        EXPECT_EQ(fit.Model->Step.Before, CaptureBefore) << c.Name;
        EXPECT_EQ(fit.Model->Step.After, CaptureLength - CaptureBefore) << c.Name;
    }
}

// Compares one predicted figure with the measured one. With values on both sides they must agree
// within `tolerance`, in the figure's own unit; with none on either side they must give the same
// reason for the gap.
void ExpectWithin(const TStepFigure& predicted, const TStepFigure& measured, double tolerance,
                  const std::string& what) {
    // This check protects the dereferences below. An ASSERT returns only from this helper, so
    // after a mismatch the calling test goes on to its next figure.
    ASSERT_EQ(predicted.Value.has_value(), measured.Value.has_value()) << what;
    if (measured.Value) {
        EXPECT_NEAR(*predicted.Value, *measured.Value, tolerance) << what;
    } else {
        EXPECT_EQ(predicted.Gap, measured.Gap) << what;
    }
}

TEST(StepPrediction, PredictsWhatTheSimulatedRoverThenDoesForATableOfSets) {
    struct TSetCase {
        const char* Name;
        // In the rows written out, the fourth and fifth numbers add up to 256: 6400 - 6144, 256 +
        // 0 and 3328 - 3072. Half the rate feedback therefore halves the fifth to -3072 and sets
        // the fourth to 256 + 3072, rather than halving both.
        TLoopCoefficients Set;
    };
    // The integrator in Gd (b1 = -180, a1 = -256) has a case of its own below: with the
    // motor's friction it hunts in a stick-slip cycle that never repeats, so that no step of
    // it is like another (over twelve steps of the default motor its overshoot ranges from
    // 1 % to 308 %).
    const TSetCase sets[] = {
        {"the defaults", SimulatedDefaults},
        {"no rate feedback", {192, 0, 0, 256, 0, 0}},
        {"half the gain", {96, 0, 0, 6400, -6144, 0}},
        {"double the gain", {384, 0, 0, 6400, -6144, 0}},
        {"a gain of one", {256, 0, 0, 6400, -6144, 0}},
        {"half the rate feedback", {192, 0, 0, 3328, -3072, 0}},
    };
    // Each motor is fitted once and its model reused for the whole table: a new set needs no new
    // fit, as it enters only as an argument of PredictStep.
    for (const TMotorCase& motor : Motors) {
        // Fitted on two experiments' runs: the defaults, and half the gain without rate
        // feedback; every set of the table but the defaults is unseen.
        std::vector<TFitRun> runs = SimulatedRuns(motor.Motor, SimulatedDefaults, 2);
        for (TFitRun& run : SimulatedRuns(motor.Motor, {96, 0, 0, 256, 0, 0}, 2)) {
            runs.push_back(std::move(run));
        }
        const TMotorFit fit = FitMotorModel(SimulatedProfile(), runs);
        ASSERT_TRUE(fit.Model) << fit.Refusal;
        for (const TSetCase& set : sets) {
            const std::string what = std::string(motor.Name) + ", " + set.Name;
            // A step of the rover long after the motors started, once the wave repeats.
            const TFitRun run = SimulatedRuns(motor.Motor, set.Set, 1, 10).front();
            const TStepResponse measured = MeasureStepResponse(run.Reference, run.Position, 0.004);
            const TStepPrediction predicted =
                PredictStep(SimulatedProfile(), fit.Model->Motor, set.Set,
                            StepReference(fit.Model->Step), fit.Model->Step.From);
            const TStepResponse& p = predicted.Figures;
            // Overshoot gets a fixed margin of 3 percentage points, since a share of the measured
            // value would leave no room when the rover does not overshoot.
            ExpectWithin(p.OvershootPercent, measured.OvershootPercent, 3, what + ": overshoot");
            // The margin is 15 % of the measured time, so a rise of 320 ms may be 48 ms out. The
            // value_or(0) only keeps the argument computable when there is no measured rise;
            // ExpectWithin then compares the gaps and ignores the tolerance.
            ExpectWithin(p.RiseMs, measured.RiseMs, 0.15 * measured.RiseMs.Value.value_or(0),
                         what + ": rise");
            ExpectWithin(p.SettlingMs, measured.SettlingMs,
                         0.15 * measured.SettlingMs.Value.value_or(0), what + ": settling");
            EXPECT_EQ(predicted.Position.size(), size_t(CaptureLength)) << what;
        }
    }
}

// The cycle gives no steady figures to compare, so the test asks only that neither the prediction
// nor the simulated rover has a settling time.
TEST(StepPrediction, AnIntegratorInGIsPredictedNotToSettleAsTheRoverDoesNot) {
    const TLoopCoefficients integrator{192, -180, -256, 6400, -6144, 0};
    for (const TMotorCase& motor : Motors) {
        const TMotorFit fit =
            FitMotorModel(SimulatedProfile(), SimulatedRuns(motor.Motor, SimulatedDefaults, 2));
        ASSERT_TRUE(fit.Model) << fit.Refusal;
        const TStepPrediction predicted =
            PredictStep(SimulatedProfile(), fit.Model->Motor, integrator,
                        StepReference(fit.Model->Step), fit.Model->Step.From);
        EXPECT_FALSE(predicted.Figures.SettlingMs.Value) << motor.Name;
        // Three late steps are checked rather than one, since no step of this cycle is like
        // another and a single one could pass by chance.
        for (const TFitRun& run : SimulatedRuns(motor.Motor, integrator, 3, 10)) {
            EXPECT_FALSE(MeasureStepResponse(run.Reference, run.Position, 0.004).SettlingMs.Value)
                << motor.Name;
        }
    }
}

// Runs of one set cannot tell arithmetic at another scale from a motor of another gain with
// more friction; runs of two sets can.
TEST(MotorFit, AProfileWithTheWrongFractionBitsFitsTooPoorlyToPredict) {
    // One bit either side of the right scale. A b0 of 192 is a gain of 0.75 where 256 stands for
    // one; read with 7 fraction bits it becomes 1.5, and with 9 bits 0.375.
    for (const int bits : {7, 9}) {
        TRoverProfile profile = SimulatedProfile();
        profile.FractionBits = bits;
        std::vector<TFitRun> runs = SimulatedRuns({}, SimulatedDefaults, 2);
        for (const TFitRun& r : SimulatedRuns({}, {96, 0, 0, 256, 0, 0}, 2)) {
            runs.push_back(r);
        }
        const TMotorFit fit = FitMotorModel(profile, runs);
        // A poor fit still returns its model, together with a refusal, so having a Model is not
        // enough to predict: Refusal must be empty too.
        ASSERT_TRUE(fit.Model) << bits;

        EXPECT_GT(fit.Model->ErrorPercent, MaxFitErrorPercent) << bits;
        EXPECT_EQ(fit.Refusal, FitErrorRefusal(fit.Model->ErrorPercent)) << bits;
        EXPECT_TRUE(fit.Refusal.ends_with("% of the step: too poor")) << fit.Refusal;
    }
}

TEST(MotorFit, RefusesRunsThatCannotSupportAModel) {
    const std::vector<TFitRun> good = SimulatedRuns({}, SimulatedDefaults, 1);
    // Returns a copy of the good runs with `change` applied to the first. There is only one run in
    // it, so spoiling that one leaves the fit nothing to fall back on, and `good` itself stays
    // intact for the next row.
    const auto with = [&](auto change) {
        std::vector<TFitRun> runs = good;
        change(runs.front());
        return runs;
    };
    struct TCase {
        std::vector<TFitRun> Runs;
        const char* Refusal;
    };
    // The first three rows share one message because in each no usable run is left: the list is
    // empty, or its only run fails one of the two conditions.
    const TCase cases[] = {
        {{}, "no run in Position control with read-back coefficients"},
        {with([](TFitRun& r) { r.PositionControl = false; }),
         "no run in Position control with read-back coefficients"},
        {with([](TFitRun& r) { r.ReadBack = false; }),
         "no run in Position control with read-back coefficients"},
        {with([](TFitRun& r) { std::fill(r.Reference.begin(), r.Reference.end(), 2000); }),
         "no step of the reference in the runs"},
        // Positive feedback (b0 = -192) runs away with the drive at its limit.
        {SimulatedRuns({}, {-192, 0, 0, 6400, -6144, 0}, 1),
         "the drive was saturated during the whole step"},
    };
    for (const TCase& c : cases) {
        const TMotorFit fit = FitMotorModel(SimulatedProfile(), c.Runs);
        EXPECT_FALSE(fit.Model) << c.Refusal;
        EXPECT_EQ(fit.Refusal, c.Refusal);
    }
}

TEST(StepPredictor, SaysWhyItPredictsNothingUntilItHasAProfileAndAModelGoodEnough) {
    TStepPredictor predictor;
    // Neither a profile nor a model is set yet; the missing profile is the one reported first.
    EXPECT_EQ(predictor.Text(SimulatedDefaults), "no profile of the rover's arithmetic");
    predictor.SetProfile(SimulatedProfile());
    EXPECT_EQ(predictor.Text(SimulatedDefaults), "no model yet");
    const TMotorFit fit =
        FitMotorModel(SimulatedProfile(), SimulatedRuns({}, SimulatedDefaults, 2));
    ASSERT_TRUE(fit.Model);
    TMotorFit poor = fit;
    // ErrorPercent and Refusal are changed together, as FitMotorModel keeps them in step.
    poor.Model->ErrorPercent = 23;
    poor.Refusal = FitErrorRefusal(23);
    predictor.SetFit(poor);
    EXPECT_EQ(predictor.Text(SimulatedDefaults), "fit error 23 % of the step: too poor");
    predictor.SetFit(fit);
    // The expected text is built from the same calls, so this checks that the predictor passes on
    // its profile, motor, set and step, not that the figures are right.
    EXPECT_EQ(predictor.Text(SimulatedDefaults),
              StepResponseText(PredictStep(SimulatedProfile(), fit.Model->Motor, SimulatedDefaults,
                                           StepReference(fit.Model->Step), fit.Model->Step.From)
                                   .Figures));
}

TEST(RunFit, ARunCountsAsReadBackOnlyWithEveryLoopCoefficientConfirmedAndAutoModeOff) {
    const TRun confirmed = RunOf(SimulatedRuns({}, SimulatedDefaults, 1).front());
    struct TCase {
        const char* Name;
        void (*Change)(TRun&);
        bool PositionControl, ReadBack;
    };
    // The loop's coefficients are the first six of TRun's Coefficients, with d1 at index 4 and c1
    // at 5. Index 6 belongs to the receiver, so leaving it unread does not spoil the read-back.
    const TCase cases[] = {
        {"as kept", [](TRun&) {}, true, true},
        {"auto mode on", [](TRun& r) { r.AutoMode = true; }, true, false},
        {"d1 only sent", [](TRun& r) { r.Coefficients[4].Source = TCoefficientSource::Sent; }, true,
         false},
        {"c1 not read", [](TRun& r) { r.Coefficients[5].Source = TCoefficientSource::NotRead; },
         true, false},
        {"a receiver coefficient not read",
         [](TRun& r) { r.Coefficients[6].Source = TCoefficientSource::NotRead; }, true, true},
        {"Velocity control", [](TRun& r) { r.ControlMode = 2; }, false, true},
    };
    for (const TCase& c : cases) {
        TRun run = confirmed;
        c.Change(run);
        const TFitRun fit = FitRunOf(run);
        EXPECT_EQ(fit.PositionControl, c.PositionControl) << c.Name;
        EXPECT_EQ(fit.ReadBack, c.ReadBack) << c.Name;
        // Positions and coefficients are taken over whatever the two flags say; it is for the fit
        // to skip a run by its flags.
        EXPECT_EQ(fit.Position, run.Actual) << c.Name;
        EXPECT_EQ(fit.Coefficients, SimulatedDefaults) << c.Name;
    }
}

TEST(PredictedFigures, GivesEachPredictedFigureAndMeasuredMinusPredictedUnlessEitherIsMissing) {
    const auto known = [](double value) { return TStepFigure{value, {}}; };
    const auto missing = [](TStepGap gap) { return TStepFigure{std::nullopt, gap}; };
    const TStepResponse predicted{known(4000), known(320), known(0), known(540), known(4)};
    struct TCase {
        const char* Name;
        TStepResponse Measured, Predicted;
        const char* Text;
    };
    // The bracket holds measured minus predicted and is left out when either is missing. Rounding
    // comes after the subtraction: -3.6 - 4 = -7.6 shows as -8. A difference that rounds to zero
    // shows with a plus: 4 - 4.4 = -0.4 gives +0, not -0.
    const TCase cases[] = {
        {"the same", predicted, predicted,
         "rise 320 ms (+0 ms), overshoot 0.0 % (+0.0 %), settling 540 ms (+0 ms), error 4 (+0)"},
        {"slower, overshooting, sooner settled and under",
         {known(4000), known(328), known(8.04), known(520), known(-3.6)},
         predicted,
         "rise 320 ms (+8 ms), overshoot 0.0 % (+8.0 %), settling 540 ms (-20 ms), error 4 (-8)"},
        {"measured never settling",
         {known(4000), known(300), known(1.25), missing(TStepGap::NotSettled), known(4.4)},
         predicted,
         "rise 320 ms (-20 ms), overshoot 0.0 % (+1.2 %), settling 540 ms, error 4 (+0)"},
        {"predicted never reaching 90 %",
         predicted,
         {known(4000), missing(TStepGap::NeverReaches90), known(0), missing(TStepGap::NotSettled),
          known(900)},
         "rise never reaches 90 %, overshoot 0.0 % (+0.0 %), settling not settled, error 900 "
         "(-896)"},
        {"a difference rounding to nothing",
         predicted,
         {known(4000), known(320), known(0.04), known(540), known(4.4)},
         "rise 320 ms (+0 ms), overshoot 0.0 % (+0.0 %), settling 540 ms (+0 ms), error 4 (+0)"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(PredictedFiguresText(c.Measured, c.Predicted), c.Text) << c.Name;
    }
}

TEST(FitErrorRefusal, NamesTheErrorInWholePerCentAboveTheLimitOnly) {
    EXPECT_EQ(FitErrorRefusal(23.4), "fit error 23 % of the step: too poor");
    EXPECT_EQ(FitErrorRefusal(MaxFitErrorPercent + 0.1), "fit error 5 % of the step: too poor");
    // The limit itself is still good enough; only an error above it is refused. The number is
    // rounded for the text alone, as 23.4 becomes 23.
    EXPECT_EQ(FitErrorRefusal(MaxFitErrorPercent), "");
    EXPECT_EQ(FitErrorRefusal(0.2), "");
}

}  // namespace
