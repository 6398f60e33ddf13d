// Step-response figures of a triggered capture: a table of traces with their figures worked
// out by hand, and the display text.
//
// Every trace is sampled every 4 ms, as the motion graphs are, so one sample is 4 ms. In the
// comments, r<k> is the k-th sample of the response (r0 is the sample at the step), and "the
// tail" is the last n / 10 samples (6 of 63, 12 of 126, 25 of 251).

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/StepResponse.h"

namespace {
using TTrace = std::vector<double>;

constexpr double SamplePeriod = 0.004;

TTrace Flat(int count, double value) {
    return TTrace(count, value);
}

TTrace Join(std::initializer_list<TTrace> parts) {
    TTrace trace;
    for (const TTrace& part : parts) {
        trace.insert(trace.end(), part.begin(), part.end());
    }
    return trace;
}

// Adds +amplitude to the even-numbered samples and -amplitude to the odd ones, so the noise
// adds up to nothing over any even number of consecutive samples.
TTrace WithNoise(TTrace trace, double amplitude) {
    for (size_t i = 0; i < trace.size(); ++i) {
        trace[i] += i % 2 == 0 ? amplitude : -amplitude;
    }
    return trace;
}

// count samples from `from`, each `slope` above the one before.
TTrace Ramp(int count, double from, double slope) {
    TTrace trace(count);
    for (int i = 0; i < count; ++i) {
        trace[i] = from + slope * i;
    }
    return trace;
}

// A figure as the tables write it: a number, or the reason there is none.
struct TFigure {
    TFigure(double value) : Value(value) {}
    TFigure(TStepGap gap) : Gap(gap) {}
    TStepFigure Figure() const { return {Value, Gap}; }

    std::optional<double> Value;
    TStepGap Gap = TStepGap::NoStep;
};

constexpr TStepGap NoStep = TStepGap::NoStep;
constexpr TStepGap Never90 = TStepGap::NeverReaches90;
constexpr TStepGap NotSettled = TStepGap::NotSettled;
constexpr TStepGap Wrapped = TStepGap::Wrapped;

void ExpectFigure(const char* name, const TStepFigure& measured, const TFigure& expected) {
    SCOPED_TRACE(name);
    if (expected.Value) {
        ASSERT_TRUE(measured.Value) << "missing, gap " << int(measured.Gap);
        EXPECT_NEAR(*measured.Value, *expected.Value, 1e-9);
    } else {
        EXPECT_FALSE(measured.Value) << "measured " << *measured.Value;
        EXPECT_EQ(measured.Gap, expected.Gap);
    }
}

struct TFigures {
    TFigure Step, RiseMs, OvershootPercent, SettlingMs, Error;
};

void ExpectFigures(const TStepResponse& measured, const TFigures& expected) {
    ExpectFigure("step", measured.Step, expected.Step);
    ExpectFigure("rise", measured.RiseMs, expected.RiseMs);
    ExpectFigure("overshoot", measured.OvershootPercent, expected.OvershootPercent);
    ExpectFigure("settling", measured.SettlingMs, expected.SettlingMs);
    ExpectFigure("error", measured.Error, expected.Error);
}

struct TStepCase {
    const char* Name;
    TTrace Reference;
    TTrace Actual;
    TFigures Expected;
};

// 1000 (1 - 0.6^k) rounded, from the step on: a first-order rise.
const TTrace FirstOrderRise = {0, 400, 640, 784, 870, 922, 953, 972, 983, 990, 994, 996, 998, 999};

const TStepCase StepCases[] = {
    // Step at 6 of 63, 0 -> 1000; tail 57..62: reference and actual 1000. Step 1000.
    // 10 % = 100: r1 = 400; 90 % = 900: r5 = 922 (r4 = 870): 4 samples = 16 ms.
    // Never above 1000: 0 %. Band 1000 +-20: last outside r7 = 972, so 8 samples = 32 ms.
    {"clean first-order rise, 63 points",
     Join({Flat(6, 0), Flat(57, 1000)}),
     Join({Flat(6, 0), FirstOrderRise, Flat(43, 1000)}),
     {1000, 16, 0, 32, 0}},

    // Step at 12 of 126, 0 -> 500; tail 114..125 all 500. Step 500.
    // 10 % = 50: r1 = 150; 90 % = 450: r3 = 500 (r2 = 350): 2 samples = 8 ms.
    // Peak r5 = 620: 120 / 500 = 24 %. Band 500 +-10: r8 = 495 is in, but r9 = 485 is out;
    // r10 = 492 on stay in: 10 samples = 40 ms.
    {"second-order rise with overshoot, 126 points",
     Join({Flat(12, 0), Flat(114, 500)}),
     Join({Flat(12, 0),
           {0, 150, 350, 500, 590, 620, 580, 530, 495, 485, 492, 498, 501},
           Flat(101, 500)}),
     {500, 8, 24, 40, 0}},

    // Reference 0 -> 1000 with +-2 noise, actual to 990 with +-3 noise (+ on even samples).
    // The reference spans -2 .. 1002, mid 500: step at sample 12 (1002). Before it and in the
    // tail (114..125) the noise cancels: initial 0, final reference 1000, actual 0 and 990.
    // 10 % = 100: r0 = 0 + 3, r1 = 250 - 3 = 247. 90 % = 900: r2 = 503, r3 = 747,
    // r4 = 950 + 3 = 953. Rise r1 -> r4: 3 samples = 12 ms.
    // Beyond 990: 993 on even samples, 3 / 1000 = 0.3 %. Band 990 +-20: last outside
    // r4 = 953; r5 = 987 on stay in: 5 samples = 20 ms. Error 1000 - 990 = 10.
    {"noisy step, 126 points",
     WithNoise(Join({Flat(12, 0), Flat(114, 1000)}), 2),
     WithNoise(Join({Flat(12, 0), {0, 250, 500, 750, 950}, Flat(109, 990)}), 3),
     {1000, 12, 0.3, 20, 10}},

    // Step at 25 of 251, 0 -> 1000; the actual stops at 850, 85 % of the way.
    // 90 % = 900 is never reached. Never above 850: 0 %. Band 850 +-20: last outside
    // r3 = 800: 4 samples = 16 ms. Error 1000 - 850 = 150.
    {"undershoot that never reaches 90 %, 251 points",
     Join({Flat(25, 0), Flat(226, 1000)}),
     Join({Flat(25, 0), {0, 300, 600, 800}, Flat(222, 850)}),
     {1000, Never90, 0, 16, 150}},

    // Step at 12 of 126, 0 -> 400; from r3 on the actual swings 450, 350, 450, ... to the end.
    // Tail 114..125: six of each, mean 400. 10 % = 40: r1 = 200; 90 % = 360: r2 = 400:
    // 1 sample = 4 ms. Peak 450: 50 / 400 = 12.5 %. Band 400 +-8: every swing is outside,
    // the last sample too, which lies in the tail: not settled.
    {"oscillation that never settles, 126 points",
     Join({Flat(12, 0), Flat(114, 400)}),
     Join({Flat(12, 0), {0, 200, 400}, WithNoise(Flat(111, 400), 50)}),
     {400, 4, 12.5, NotSettled, 0}},

    // Step at 6 of 63, 0 -> 500; the actual climbs 100 + 3k to the end (r56 = 268). Tail
    // r51..r56 = 253 .. 268, mean 260.5, band +-10: r51 on are inside (r50 = 250 is not), but
    // the tail's halves average 256 and 265, a drift of 9 > 5: not settled.
    // 90 % = 450 is never reached. 268 - 260.5 = 7.5: 1.5 %. Error 500 - 260.5 = 239.5.
    {"capture that ends while the actual still climbs",
     Join({Flat(6, 0), Flat(57, 500)}),
     Join({Flat(6, 0), Ramp(57, 100, 3)}),
     {500, Never90, 1.5, NotSettled, 239.5}},

    // Step at 6 of 63, 300 -> -700 (mid -200): Step -1000. The actual starts at 300 and ends
    // at -690. 10 % = 200: r1 = 0; 90 % = -600: r3 = -650 (r2 = -400): 2 samples = 8 ms.
    // Below -690 at most r4 = -760: 70 / 1000 = 7 %. Band -690 +-20: last outside
    // r5 = -720; r6 = -695 on stay in: 6 samples = 24 ms. Error -700 - (-690) = -10.
    {"falling step, 63 points",
     Join({Flat(6, 300), Flat(57, -700)}),
     Join({Flat(6, 300), {300, 0, -400, -650, -760, -720, -695, -700}, Flat(49, -690)}),
     {-1000, 8, 7, 24, -10}},

    // Step at 6 of 63, 0 -> 1000; the actual starts at 200. 10 % of the way from 200 to 1000
    // = 280: r2 = 500 (r1 = 250); 90 % = 920: r5 = 1000 (r4 = 900): 3 samples = 12 ms.
    // (Measured from 0 it would be r0 to r4, 16 ms.) Band 1000 +-20: last outside r4 = 900:
    // 5 samples = 20 ms.
    {"rise measured from where the actual starts",
     Join({Flat(6, 0), Flat(57, 1000)}),
     Join({Flat(6, 200), {200, 250, 500, 700, 900, 1000}, Flat(51, 1000)}),
     {1000, 12, 0, 20, 0}},

    // A velocity square wave at 251 points: -250 to 250 at 25, back to -250 at 150. The
    // response is 25..149, its tail 125..149 (reference and actual 250): Step 500.
    // 10 % = -200: r1 = -50; 90 % = 200: r3 = 250 (r2 = 150): 2 samples = 8 ms.
    // Band 250 +-10: last outside r2 = 150: 3 samples = 12 ms. The fall after 150 is ignored.
    {"reference that steps back before the end of the capture",
     Join({Flat(25, -250), Flat(125, 250), Flat(101, -250)}),
     Join({Flat(25, -250),
           {-250, -50, 150, 250},
           Flat(121, 250),
           {250, 50, -150, -250},
           Flat(97, -250)}),
     {500, 8, 0, 12, 0}},

    // Step at 12 of 126, 0 -> 1000, and the actual stays at 0: it never gets to 900, never
    // goes beyond its final value 0 and is in the band 0 +-20 from the start.
    {"actual that does not move",
     Join({Flat(12, 0), Flat(114, 1000)}),
     Flat(126, 0),
     {1000, Never90, 0, 0, 1000}},

    // The smallest step that counts: 0 -> 4, followed at once. Every level is passed at r0.
    {"step of exactly the minimum",
     Join({Flat(6, 0), Flat(57, 4)}),
     Join({Flat(6, 0), Flat(57, 4)}),
     {4, 0, 0, 0, 0}},

    {"step just below the minimum",
     Join({Flat(6, 0), Flat(57, 3)}),
     Join({Flat(6, 0), Flat(57, 3)}),
     {NoStep, NoStep, NoStep, NoStep, NoStep}},

    // 3, 0, 3, 0, ...: mid 1.5, a "step" at sample 1 that lasts one sample: |0 - 3| < 4.
    {"reference jitter below the minimum",
     WithNoise(Flat(126, 1.5), 1.5),
     WithNoise(Flat(126, 0), 5),
     {NoStep, NoStep, NoStep, NoStep, NoStep}},

    {"flat reference",
     Flat(126, 250),
     Join({Flat(60, 0), Flat(66, 250)}),
     {NoStep, NoStep, NoStep, NoStep, NoStep}},

    {"empty capture", {}, {}, {NoStep, NoStep, NoStep, NoStep, NoStep}},

    // The first 63 samples of each trace are the first case's.
    {"samples of the longer trace beyond the shorter one are ignored",
     Join({Flat(6, 0), Flat(57, 1000)}),
     Join({Flat(6, 0), FirstOrderRise, Flat(43, 1000), Flat(10, -5000)}),
     {1000, 16, 0, 32, 0}},
};

const TStepCase& StepCase(std::string_view name) {
    for (const TStepCase& c : StepCases) {
        if (name == c.Name) {
            return c;
        }
    }
    ADD_FAILURE() << "no case " << name;
    return StepCases[0];
}

TEST(StepResponse, MeasuresEveryCaseOfTheTableAsWorkedOutByHand) {
    for (const TStepCase& c : StepCases) {
        SCOPED_TRACE(c.Name);
        ExpectFigures(MeasureStepResponse(c.Reference, c.Actual, SamplePeriod), c.Expected);
    }
}

TEST(StepResponse, FiguresDoNotDependOnWhereTheStepSits) {
    // The first case's rise at every step position that leaves its 14 samples and a whole
    // tail of 6 after the step.
    for (int at = 1; at + 14 + 6 <= 63; ++at) {
        SCOPED_TRACE(at);
        const TTrace reference = Join({Flat(at, 0), Flat(63 - at, 1000)});
        const TTrace actual = Join({Flat(at, 0), FirstOrderRise, Flat(63 - at - 14, 1000)});
        ExpectFigures(MeasureStepResponse(reference, actual, SamplePeriod), {1000, 16, 0, 32, 0});
    }
}

TEST(StepResponse, SettlesOnlyWhenInsideTheBandBeforeTheLastTenth) {
    // Step at n / 10; the actual holds 1030 for k samples, then 1000. The response has
    // n - n / 10 samples and its tail n / 10, so the last sample outside, r(k-1), must come
    // before r(n - 2 (n / 10)). One 1030 in the tail moves the final value by 30 / (n / 10),
    // at most 5, which keeps the 1000s inside the band and the 1030 outside it.
    struct TCase {
        int Points;
        int Outside;
        TFigure SettlingMs;
    };
    const TCase cases[] = {
        {63, 51, 51 * 4.0},    {63, 52, NotSettled},    // response 57, tail 6
        {126, 102, 102 * 4.0}, {126, 103, NotSettled},  // response 114, tail 12
        {251, 201, 201 * 4.0}, {251, 202, NotSettled},  // response 226, tail 25
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Points) + " points, " + std::to_string(c.Outside));
        const int at = c.Points / 10;
        const TTrace reference = Join({Flat(at, 0), Flat(c.Points - at, 1000)});
        const TTrace actual =
            Join({Flat(at, 0), Flat(c.Outside, 1030), Flat(c.Points - at - c.Outside, 1000)});
        ExpectFigure("settling", MeasureStepResponse(reference, actual, SamplePeriod).SettlingMs,
                     c.SettlingMs);
    }
}

TEST(StepResponse, SettlesOnlyWhenTheLastTenthHoldsStill) {
    // Step at n / 10, 0 -> 1000 (band +-20, half of it 10). The actual is 995 from the step
    // on, and 995 + d over the second half of the tail (its last n / 10 - n / 20 samples): every
    // sample lies inside the band, and the tail's halves differ by d.
    struct TCase {
        int Points;
        double Drift;
        TFigure SettlingMs;
    };
    const TCase cases[] = {
        {63, 10, 0},           {63, 11, NotSettled}, {126, 10, 0},
        {126, 11, NotSettled}, {251, 10, 0},         {251, 11, NotSettled},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Points) + " points, drift " + std::to_string(c.Drift));
        const int at = c.Points / 10;
        const int secondHalf = c.Points / 10 - c.Points / 20;
        const TTrace reference = Join({Flat(at, 0), Flat(c.Points - at, 1000)});
        const TTrace actual = Join(
            {Flat(at, 0), Flat(c.Points - at - secondHalf, 995), Flat(secondHalf, 995 + c.Drift)});
        ExpectFigure("settling", MeasureStepResponse(reference, actual, SamplePeriod).SettlingMs,
                     c.SettlingMs);
    }
}

// A runaway's position that wrapped past 32767 once read "Rise: 0 ms": the mean before the
// step straddled the wrap, and the first sample after it was already "past 90 %".
TEST(StepResponse, AnActualThatWrapsAroundItsSixteenBitsIsWrappedNotARise) {
    const auto wrapped16 = [](TTrace trace) {
        for (double& v : trace) {
            v = double(int16_t(uint16_t(int64_t(v) & 0xFFFF)));
        }
        return trace;
    };
    struct TCase {
        const char* What;
        TTrace Actual;
    };
    const TCase cases[] = {
        {"wrapping before the step", wrapped16(Ramp(63, 32000, 300))},
        {"wrapping after it", wrapped16(Join({Flat(6, 32000), Ramp(57, 32000, 300)}))},
        {"from the bottom", wrapped16(Join({Flat(6, -32000), Ramp(57, -32000, -300)}))},
    };
    const TTrace reference = Join({Flat(6, 0), Flat(57, 1000)});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        ExpectFigures(MeasureStepResponse(reference, c.Actual, SamplePeriod),
                      {1000, Wrapped, Wrapped, Wrapped, Wrapped});
    }
    // A fast move of nearly half the range in one sample is still a move.
    const TTrace jump = Join({Flat(6, -16000), Flat(57, 16000)});
    ExpectFigures(MeasureStepResponse(Join({Flat(6, -16000), Flat(57, 16000)}), jump, SamplePeriod),
                  {32000, 0, 0, 0, 0});
}

TEST(StepResponse, TimesFollowTheSamplePeriod) {
    // The first case at the comms graph's 80 us: rise 4 samples, settling 8.
    const TStepCase& c = StepCase("clean first-order rise, 63 points");
    const TStepResponse response = MeasureStepResponse(c.Reference, c.Actual, 0.00008);
    ExpectFigure("rise", response.RiseMs, 0.32);
    ExpectFigure("settling", response.SettlingMs, 0.64);
}

TEST(StepResponseText, ShowsOneFigurePerLine) {
    struct TCase {
        TFigures Figures;
        const char* Text;
    };
    const TCase cases[] = {
        {{1000, 16, 24, 40, -3},
         "Step: 1000\nRise: 16 ms\nOvershoot: 24.0 %\nSettling: 40 ms\nError: -3"},
        {{NoStep, NoStep, NoStep, NoStep, NoStep},
         "Step: no step\nRise: no step\nOvershoot: no step\nSettling: no step\nError: no step"},
        {{-500, Never90, 0, NotSettled, 150},
         "Step: -500\nRise: never reaches 90 %\nOvershoot: 0.0 %\nSettling: not settled\n"
         "Error: 150"},
        {{1000, Wrapped, Wrapped, Wrapped, Wrapped},
         "Step: 1000\nRise: wrapped\nOvershoot: wrapped\nSettling: wrapped\nError: wrapped"},
        // Sums of sample periods carry rounding noise; whole milliseconds still read whole.
        // Units round to the nearest whole, halves away from zero, and never read -0.
        {{999.5, 3 * 0.004 * 1000, 7.96, 0.08, -0.4},
         "Step: 1000\nRise: 12 ms\nOvershoot: 8.0 %\nSettling: 0.08 ms\nError: 0"},
        {{-2.5, 1000, 0.34, 0, 2.49},
         "Step: -3\nRise: 1000 ms\nOvershoot: 0.3 %\nSettling: 0 ms\nError: 2"},
    };
    for (const TCase& c : cases) {
        const TFigures& f = c.Figures;
        const TStepResponse response{f.Step.Figure(), f.RiseMs.Figure(),
                                     f.OvershootPercent.Figure(), f.SettlingMs.Figure(),
                                     f.Error.Figure()};
        EXPECT_EQ(StepResponseText(response), c.Text);
    }
}

TEST(StepResponseText, ReadsAMeasuredCapture) {
    const TStepCase& c = StepCase("falling step, 63 points");
    EXPECT_EQ(StepResponseText(MeasureStepResponse(c.Reference, c.Actual, SamplePeriod)),
              "Step: -1000\nRise: 8 ms\nOvershoot: 7.0 %\nSettling: 24 ms\nError: -10");
}

}  // namespace

TEST(StepResponseItae, WeighsTheErrorByTheTimeSinceTheStepOverTheResponseOnly) {
    // Step at sample 2; the response ends where the reference steps back (sample 5).
    const std::vector<double> reference = {0, 0, 10, 10, 10, 0, 0};
    const std::vector<double> actual = {0, 0, 0, 5, 10, 99, 99};
    // t = 0 s: 10 (weighed 0), t = 0.5 s: 5, t = 1 s: 0; times T = 0.5 s.
    EXPECT_DOUBLE_EQ(*MeasureItae(reference, actual, 0.5), 0.5 * 5 * 0.5);
    const std::vector<double> flat = {3, 3, 3};
    EXPECT_FALSE(MeasureItae(flat, flat, 0.5));
}
