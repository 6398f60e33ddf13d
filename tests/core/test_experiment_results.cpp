// The results CSV of an experiment: a column per varied coefficient, the worst step's figures
// with the reason of a missing one, and fields quoted when they hold a comma or a quote.

#include <gtest/gtest.h>

#include "tuning/ExperimentResults.h"

namespace {

// Rise, step size and error are fixed, so rows differ just in the arguments. A null settlingMs
// becomes a figure without a value but with the reason NotSettled, which the CSV prints as "not
// settled".
TCapturedStep Step(std::optional<double> settlingMs, double overshoot, double itae) {
    TCapturedStep step;
    step.Figures.Step = {-4000, {}};
    step.Figures.RiseMs = {324, {}};
    step.Figures.OvershootPercent = {overshoot, {}};
    step.Figures.SettlingMs =
        settlingMs ? TStepFigure{settlingMs, {}} : TStepFigure{std::nullopt, TStepGap::NotSettled};
    step.Figures.Error = {-3.4, {}};
    step.Itae = itae;
    return step;
}

TEST(ExperimentResults, OneRowPerTrialWithTheWorstStepAndQuotedFields) {
    TExperiment experiment;
    // Pairs of coefficient index and values: indexes 0 and 3 become the columns b0 and d0, and 2 x
    // 1 values give two trials.
    experiment.Varied = {{0, {192, 256}}, {3, {6400}}};
    TTrialResult settled;
    settled.Trial = 1;
    settled.Label = "b0=192 d0=6400";
    settled.Values = {192, 6400};
    settled.Steps = {Step(532, 0, 168.354), Step(std::nullopt, 12.25, 201)};
    // Index into Steps: the row and the summary take the second step, so 12.25 shows as 12.2 and
    // the first step's 532 ms appears nowhere.
    settled.Worst = 1;
    settled.Cost = 201;
    settled.ReadBack = "ok";
    // Without steps there is no worst one to print, so the six fields from step to itae stay
    // empty.
    TTrialResult refused;
    refused.Trial = 2;
    refused.Label = "b0=256 d0=6400";
    refused.Values = {256, 6400};
    refused.ReadBack = "b0 reads back 255, not 256";
    refused.Guard = "Guard: a \"quoted\" text";
    EXPECT_EQ(ExperimentResultsCsv(experiment, {settled, refused}),
              "trial,label,b0,d0,step,rise_ms,overshoot_pct,settling_ms,error,itae,readback,guard,"
              "note\r\n"
              "1,b0=192 d0=6400,192,6400,-4000,324,12.2,not settled,-3,201.00,ok,,\r\n"
              "2,b0=256 d0=6400,256,6400,,,,,,,\"b0 reads back 255, not 256\","
              "\"Guard: a \"\"quoted\"\" text\",\r\n");
    EXPECT_EQ(TrialSummary(settled),
              "trial 1 b0=192 d0=6400: rise 324 ms, overshoot 12.2 %, "
              "settling not settled, itae 201.00");
    // The guard's text takes the place of the figures, and its quotes are doubled in the CSV
    // alone.
    EXPECT_EQ(TrialSummary(refused), "trial 2 b0=256 d0=6400: Guard: a \"quoted\" text");
}

}  // namespace
