// Step experiments against the simulated rover on a driven clock: a sweep's trials follow the
// simulator's model, a runaway trial trips the guard within a sample and the previous set is
// back, a wrong read-back fails only its trial, Cancel and a rover that falls silent restore
// what they can, and the rover ends with the set it had.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <optional>

#include "sim/MotionModel.h"
#include "support/StationWithSimRover.h"
#include "tuning/ExperimentRunner.h"
#include "tuning/RunList.h"

namespace {

constexpr int B0 = 0;
// Parameter1 tells the two uses apart in these tests: 3 starts the motors in position mode, 0
// stops them.
constexpr uint8_t MotorsCommand = 0x12;

// One varied coefficient gives one trial per value, in the order listed. Cost and Keep stay at
// their defaults, which the tests below override where they matter.
TExperiment Sweep(std::vector<int16_t> b0, int steps = 1) {
    TExperiment experiment;
    experiment.Mode = TExperimentMode::Position;
    experiment.Steps = steps;
    experiment.Varied = {{B0, std::move(b0)}};
    return experiment;
}

// The overshoot of the first falling step of the simulator's position loop with gain b0,
// captured as the runner captures it.
double ModelOvershoot(int16_t b0) {
    TMotionModel model;
    model.SetControlMode(3);
    model.SetCoefficient(B0, b0);
    model.ResetPosition();
    model.SetMotors(true, 512);
    std::vector<double> reference, actual;
    // The reference falls after PositionHalfPeriod samples, so running Points samples beyond that
    // leaves the whole capture window inside both vectors, wherever BeforeStep puts its start.
    for (int i = 0; i < TMotionModel::PositionHalfPeriod + TStepCapture::Points; ++i) {
        const TMotionSample s = model.Step();
        reference.push_back(s.RefPosition);
        actual.push_back(s.Position);
    }
    // The window opens BeforeStep samples ahead of the falling edge, so the measurement sees the
    // old level as well as the new one.
    const auto from = size_t(TMotionModel::PositionHalfPeriod - TStepCapture::BeforeStep);
    const std::span<const double> r(reference), a(actual);
    // 0.004 is the sample period in seconds. Value is dereferenced unchecked, so b0 must be a gain
    // for which an overshoot can be measured.
    return *MeasureStepResponse(r.subspan(from, TStepCapture::Points),
                                a.subspan(from, TStepCapture::Points), 0.004)
                .OvershootPercent.Value;
}

// Joins the runner, its guard and the simulated rover, and keeps what Finished reports. The clock
// moves only when a test runs the link, and the runner moves on by Tick, so a wait that leaves out
// the Tick callback would stall the experiment.
struct Experiments : ::testing::Test {
    Experiments() {
        QObject::connect(&Runner, &TExperimentRunner::Finished,
                         [this](const TExperimentOutcome& outcome) { Outcome = outcome; });
    }
    // Runs until the experiment ends (at most `seconds` of the rover's time).
    bool RunToEnd(int seconds = 120) {
        // The limit is given in milliseconds of the driven clock: the default 120 s becomes
        // 120000. It returns as soon as Outcome is filled, so check the result before
        // dereferencing Outcome.
        return Link.RunUntil([this] { return Outcome.has_value(); }, uint32_t(seconds * 1000),
                             [this] { Runner.Tick(); });
    }
    // The rover's controller coefficients, as it holds them.
    std::array<int16_t, 6> RoverController() const {
        std::array<int16_t, 6> values;
        for (int i = 0; i < 6; ++i) {
            values[size_t(i)] = Link.Rover.Motion().Coefficient(i);
        }
        return values;
    }

    // Declaration order matters: Guard is built from parts of Link, and Runner from parts of Link
    // and from Guard, so neither may move above what it uses.
    TStationWithSimRover Link;
    TGuard Guard{Link.Station.Rover, Link.Clock};
    TExperimentRunner Runner{Link.Station.Rover, Link.Station.Acquisition, Guard, Link.Station.Runs,
                             Link.Clock};
    // Empty until Finished arrives, which is how RunToEnd knows that the experiment is over.
    std::optional<TExperimentOutcome> Outcome;
};

TEST_F(Experiments, ASweepOfB0GivesOneTrialPerValueWhoseOvershootFollowsTheModel) {
    const std::vector<int16_t> values = {96, 192, 384, 768};
    Runner.Start(Sweep(values));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Outcome->End, TExperimentEnd::Completed);
    EXPECT_FALSE(Outcome->GuardTripped);
    EXPECT_TRUE(Outcome->KeptConfirmed) << Outcome->Message;
    const std::vector<TTrialResult>& trials = Runner.Results();
    ASSERT_EQ(trials.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const TTrialResult& trial = trials[i];
        EXPECT_EQ(trial.Label, "b0=" + std::to_string(values[i]));
        EXPECT_EQ(trial.ReadBack, "ok");
        EXPECT_EQ(trial.Guard, "");
        ASSERT_EQ(trial.Steps.size(), 1u);
        const TStepResponse& figures = trial.Steps[0].Figures;
        // The reference drops from 2000 to -2000, hence a step of -4000.
        EXPECT_DOUBLE_EQ(*figures.Step.Value, -4000);
        // The tolerance is half a percentage point of overshoot, not a share of the expected
        // value.
        EXPECT_NEAR(*figures.OvershootPercent.Value, ModelOvershoot(values[i]), 0.5) << trial.Label;
        EXPECT_TRUE(trial.Steps[0].Itae);
    }
    // A higher gain overshoots more: the model's trend, seen through the link.
    EXPECT_LT(*trials[0].Steps[0].Figures.OvershootPercent.Value,
              *trials[3].Steps[0].Figures.OvershootPercent.Value);
    // The last trial put b0 = 768 on the rover, so finding the defaults here proves that the
    // previous set was written back.
    EXPECT_EQ(RoverController(), TMotionModel::DefaultCoefficients);
    EXPECT_FALSE(Link.Rover.Motion().MotorsOn());
    // Every trial's step is a run, labelled with its trial, with its figures and its b0 read
    // back; the best trial's run says so.
    const std::deque<TRun>& runs = Link.Station.Runs.Runs();
    // With one step per trial, runs and trials share an index, which the comparisons below rely
    // on. With more steps per trial they would need another mapping.
    ASSERT_EQ(runs.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(runs[i].Label,
                  "trial " + std::to_string(i + 1) + " b0=" + std::to_string(values[i]));
        EXPECT_EQ(runs[i].ControlMode, 3);
        EXPECT_EQ(runs[i].Coefficients[B0].Value, values[i]);
        EXPECT_EQ(runs[i].Figures.OvershootPercent.Value,
                  trials[i].Steps[0].Figures.OvershootPercent.Value);
        // Best is a trial index, so exactly the run at that index carries the note and the others
        // must have an empty one.
        EXPECT_EQ(runs[i].Note, int(i) == Outcome->Best ? "best of the experiment by itae" : "");
    }
}

TEST_F(Experiments, SeveralStepsPerTrialAreCapturedAndTheWorstIsItsCost) {
    TExperiment experiment = Sweep({192}, 3);
    experiment.Cost = TExperimentCost::Settling;
    Runner.Start(experiment);
    ASSERT_TRUE(RunToEnd());
    const TTrialResult& trial = Runner.Results().at(0);
    ASSERT_EQ(trial.Steps.size(), 3u);
    // Falling, rising, falling.
    EXPECT_DOUBLE_EQ(*trial.Steps[0].Figures.Step.Value, -4000);
    EXPECT_DOUBLE_EQ(*trial.Steps[1].Figures.Step.Value, 4000);
    double worst = 0;
    for (const TCapturedStep& step : trial.Steps) {
        // Each step has to settle for this to work: an unsettled one holds no value, and
        // dereferencing it would be undefined.
        worst = std::max(worst, *step.Figures.SettlingMs.Value);
    }
    // The cost is the largest settling time of the three steps, not their mean or the last one.
    EXPECT_DOUBLE_EQ(*trial.Cost, worst);
}

TEST_F(Experiments, ARunawayTripsTheGuardWithinASampleAndThePreviousSetIsBack) {
    // The negated default gain drives the rover away from its reference. The second value shows
    // that the sweep goes on after a trip.
    Runner.Start(Sweep({-192, 256}));
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(Outcome->GuardTripped);
    const TTrialResult& runaway = Runner.Results().at(0);
    EXPECT_TRUE(runaway.Guard.starts_with("Guard: position left its band ")) << runaway.Guard;
    EXPECT_TRUE(
        runaway.Guard.ends_with(" s after the step; restored the previous set (read "
                                "back OK)"))
        << runaway.Guard;
    EXPECT_FALSE(runaway.Completed());
    EXPECT_EQ(Runner.Results().at(1).Guard, "");  // the next trial runs as usual

    // The first position sample outside the band: the reference's range (with the position
    // where the rover stood) widened by that range on each side.
    const auto motorsOn = std::ranges::find_if(Link.Heard, [](const TTimedPacket& p) {
        return p.Bytes.Command == MotorsCommand && p.Bytes.Parameter1 == 3;
    });
    ASSERT_NE(motorsOn, Link.Heard.end());
    std::optional<double> low, high;
    std::optional<TSimTime> outAt;
    bool sawActual = false;  // the position where the rover stood counts in the range
    for (const TTimedPacket& p : Link.Said) {
        // Telemetry from before the start would widen the range, so it is skipped. Of the 0x11
        // packets, Parameter1 1 carries the actual position and the others count as the reference.
        if (p.At < motorsOn->At || p.Bytes.Command != 0x11) {
            continue;
        }
        const double v = p.Bytes.Value();
        const bool actual = p.Bytes.Parameter1 == 1;
        // Reference values keep widening the range, but of the actual ones just the first does;
        // otherwise a runaway would stretch its own band and never leave it. The first packet gets
        // in here either way, so low and high are set before they are read below.
        if (!actual || !sawActual) {
            sawActual = sawActual || actual;
            low = std::min(low.value_or(v), v);
            high = std::max(high.value_or(v), v);
        }
        const double range = *high - *low;
        // With the rover at 0 and the reference at 2000 the range is 2000 and the band -2000 to
        // 4000; once the reference has been at -2000, the range is 4000 and the band -6000 to
        // 6000. Below MinimumStep nothing is judged, since a range near zero would make the
        // slightest movement count as outside.
        if (actual && range >= MinimumStep && (v < *low - range || v > *high + range)) {
            outAt = p.At;
            break;
        }
    }
    ASSERT_TRUE(outAt);
    const auto motorsOff = std::ranges::find_if(Link.Heard, [&](const TTimedPacket& p) {
        // Stops sent before the position left its band do not count; one at the very same time
        // does.
        return p.At >= *outAt && p.Bytes.Command == MotorsCommand && p.Bytes.Parameter1 == 0;
    });
    ASSERT_NE(motorsOff, Link.Heard.end());
    EXPECT_LE(motorsOff->At - *outAt, TRoverFirmware::SamplePeriod);
    // The previous set follows the motors-off packet, then the next trial's.
    const auto restore = std::find_if(motorsOff, Link.Heard.end(), [](const TTimedPacket& p) {
        return p.Bytes.Command == 0x20 && p.Bytes.Parameter1 == 1;
    });
    ASSERT_NE(restore, Link.Heard.end());
    // 192 is the default b0. Had the restore been left out, the first write found here would be
    // the next trial's 256.
    EXPECT_EQ(restore->Bytes.Value(), 192);
    EXPECT_EQ(RoverController(), TMotionModel::DefaultCoefficients);
}

TEST_F(Experiments, AWrongReadBackFailsThatTrialOnly) {
    // The rover reads b0 back one less whenever 256 was written.
    Link.Tamper = [](Packet& p) {
        if (p.Command == 0x20 && p.Parameter1 == 11 && p.Value() == 256) {
            p = Packet::MakeValue(0x20, 11, 255);
        }
    };
    Runner.Start(Sweep({128, 256, 192}));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Outcome->End, TExperimentEnd::Completed);
    const std::vector<TTrialResult>& trials = Runner.Results();
    ASSERT_EQ(trials.size(), 3u);
    EXPECT_EQ(trials[0].ReadBack, "ok");
    EXPECT_EQ(trials[1].ReadBack, "b0 reads back 255, not 256");
    EXPECT_FALSE(trials[1].Completed());
    // The mismatch ends the trial before any step is captured.
    EXPECT_TRUE(trials[1].Steps.empty());
    EXPECT_EQ(trials[2].ReadBack, "ok");
    EXPECT_TRUE(trials[2].Completed());
}

TEST_F(Experiments, CancelMidTrialStopsTheMotorsAndRestoresThePreviousSetConfirmed) {
    Runner.Start(Sweep({128, 256}));
    ASSERT_TRUE(Link.RunUntil([this] { return Link.Rover.Motion().MotorsOn(); }, 5000,
                              [this] { Runner.Tick(); }));
    // 300 ms is 75 samples of 4 ms, well before the first falling step at 250 samples, so the
    // cancel lands while the trial is still waiting for its step.
    Link.RunFor(300, [this] { Runner.Tick(); });
    Runner.Cancel();
    // The ticks go on after Cancel so that the restored set can be read back before the outcome is
    // judged.
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Outcome->End, TExperimentEnd::Cancelled);
    EXPECT_TRUE(Outcome->KeptConfirmed);
    EXPECT_EQ(Outcome->Message, "cancelled; keeping the previous set; restored and read back OK");
    EXPECT_EQ(Runner.Results().at(0).Note, "cancelled");
    // The trial with 256 must not have begun.
    EXPECT_EQ(Runner.Results().size(), 1u);
    EXPECT_FALSE(Link.Rover.Motion().MotorsOn());
    EXPECT_EQ(RoverController(), TMotionModel::DefaultCoefficients);
}

TEST_F(Experiments, ARoverThatFallsSilentFailsItsTrialAndTheExperimentSaysWhatIsUnconfirmed) {
    Runner.Start(Sweep({128, 256, 192}));
    // CurrentTrial counts from 1, so 2 is the trial found at Results()[1].
    ASSERT_TRUE(Link.RunUntil([this] { return Runner.CurrentTrial() == 2; }, 10000,
                              [this] { Runner.Tick(); }));
    // Trial 1 also sent a motors-on packet; starting from this count keeps the search from finding
    // that one.
    const size_t heardBefore = Link.Heard.size();
    ASSERT_TRUE(Link.RunUntil(
        [&] {
            return std::any_of(Link.Heard.begin() + std::ptrdiff_t(heardBefore), Link.Heard.end(),
                               [](const TTimedPacket& p) {
                                   return p.Bytes.Command == MotorsCommand &&
                                          p.Bytes.Parameter1 == 3;
                               });
        },
        10000, [this] { Runner.Tick(); }));
    // From here on packets no longer reach the rover, so neither the stop nor the restore can be
    // confirmed. The deafness begins once trial 2's motors have been started.
    Link.Deaf = true;
    const size_t writtenBefore = Link.Written.size();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Outcome->End, TExperimentEnd::RoverSilent);
    EXPECT_FALSE(Outcome->KeptConfirmed);
    EXPECT_TRUE(
        Outcome->Message.starts_with("the rover stopped sending telemetry in trial 2; "
                                     "keeping the previous set; the restore could not "
                                     "be confirmed: no read-back of b0, b1, a1"))
        << Outcome->Message;
    // The third value is not tried after the silence.
    ASSERT_EQ(Runner.Results().size(), 2u);
    EXPECT_EQ(Runner.Results()[1].ReadBack, "no read-back");
    // The motors-off packet went out for the silent trial.
    EXPECT_TRUE(std::any_of(Link.Written.begin() + std::ptrdiff_t(writtenBefore),
                            Link.Written.end(), [](const TTimedPacket& p) {
                                // The search goes through Written and not Heard, because a deaf
                                // rover does not hear the stop that was sent to it.
                                return p.Bytes.Command == MotorsCommand && p.Bytes.Parameter1 == 0;
                            }));
}

TEST_F(Experiments, KeepBestLeavesTheTrialOfLeastCostOnTheRover) {
    TExperiment experiment = Sweep({96, 192, 768});
    experiment.Keep = TExperimentKeep::Best;
    experiment.Cost = TExperimentCost::Overshoot;
    Runner.Start(experiment);
    ASSERT_TRUE(RunToEnd());
    // Has to come before the cast below: a negative index would turn into a huge size_t.
    ASSERT_GE(Outcome->Best, 0);
    const TTrialResult& best = Runner.Results()[size_t(Outcome->Best)];
    for (const TTrialResult& trial : Runner.Results()) {
        // Equal costs are allowed, so a tie does not fail the test. Each trial must have a cost,
        // as both sides are dereferenced.
        EXPECT_LE(*best.Cost, *trial.Cost);
    }
    EXPECT_TRUE(Outcome->KeptConfirmed);
    // The last trial leaves 768 on the rover, and a gain that high overshoots more than 96 does,
    // so the runner must write the best set again after the sweep.
    EXPECT_EQ(Link.Rover.Motion().Coefficient(B0), best.Set[B0]);
}

}  // namespace
