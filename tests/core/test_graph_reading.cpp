// A roll step only records the heights it brings and the samples of its memo line: the chart
// works its trace points out when they are read, the memo writes the line when it is read.
// Whenever they are read, they are what they would be had they been read after every sample.

#include <gtest/gtest.h>

#include <functional>

#include "graph/MemoLines.h"
#include "support/GraphFixtures.h"

namespace {

// What the operator does to a chart before sample `sample` rolls in.
using TBetween = std::function<void(TMyGraph& graph, int sample)>;

struct TLookCase {
    const char* Name;
    TBetween Between;
};

// A signal that moves at every sample, so a point a step too far left or right shows.
std::pair<int, int> SampleAt(int sample) {
    return {(sample * 37) % 800 - 400, 300 - (sample * 11) % 600};
}

void ExpectSameCharts(TVelocityGraph& looked, TVelocityGraph& unlooked, int sample) {
    for (int i = 0; i < TMyGraph::Capacity; ++i) {
        ASSERT_EQ(unlooked.Graph->Trace1Points[i], looked.Graph->Trace1Points[i])
            << "point " << i << " after sample " << sample;
        ASSERT_EQ(unlooked.Graph->Trace2Points[i], looked.Graph->Trace2Points[i])
            << "point " << i << " after sample " << sample;
    }
    ASSERT_EQ(unlooked.Surface.Canvas(), looked.Surface.Canvas()) << "after sample " << sample;
    ASSERT_EQ(unlooked.Memo.Lines, looked.Memo.Lines) << "after sample " << sample;
}

}  // namespace

// The other chart is looked at after every 1, 7 or 251 samples, or only at the end (700):
// more samples roll in between two looks than the chart has points.
TEST(GraphPoints, AChartLookedAtNowAndThenEqualsOneLookedAtAfterEverySample) {
    const TLookCase cases[] = {
        {"a plain roll", [](TMyGraph&, int) {}},
        {"a scale change between samples",
         [](TMyGraph& graph, int sample) {
             if (sample % 97 == 5) {
                 graph.SetTrace1Scale(sample % 2 ? 64 : 256);
                 graph.SetTrace2Scale(sample % 3 ? 32 : 128);
             }
         }},
        {"fewer points, then more, keeping the points beyond the count",
         [](TMyGraph& graph, int sample) {
             if (sample == 300) {
                 graph.SetPointCount(63);
             } else if (sample == 420) {
                 graph.SetPointCount(251);
             } else if (sample == 600) {
                 graph.SetPointCount(126);
             }
         }},
        {"triggered frames between roll steps",
         [](TMyGraph& graph, int sample) {
             graph.UpdateTrigger();
             graph.ShowTriggeredFrame(sample % 2 == 0);
             if (sample % 211 == 0) {
                 graph.DrawFrame(graph.WriteIndex, true);
             }
         }},
        {"the grid turned off and on, and the samples cleared",
         [](TMyGraph& graph, int sample) {
             if (sample % 150 == 149) {
                 graph.DrawGrid(sample % 300 == 149);
             }
             if (sample == 500) {
                 graph.ClearSamples(true);
             }
         }},
    };
    for (const TLookCase& c : cases) {
        for (const int every : {1, 7, 251, 0}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", looked at every " << every);
            TVelocityGraph looked;
            TVelocityGraph unlooked;
            const int samples = 700;
            for (int sample = 0; sample < samples; ++sample) {
                const auto [trace1, trace2] = SampleAt(sample);
                for (TVelocityGraph* chart : {&looked, &unlooked}) {
                    c.Between(*chart->Graph, sample);
                    chart->Roll(trace1, trace2, sample % 400 < 350);
                }
                looked.Surface.Canvas();
                if (every > 0 && sample % every == every - 1) {
                    ExpectSameCharts(looked, unlooked, sample);
                }
            }
            ExpectSameCharts(looked, unlooked, samples);
        }
    }
}

// Lines read now and then, some never: what a plain memo gets at once, numbered in order.
TEST(GraphMemoLines, LinesWrittenWhenFirstReadAreThoseAPlainMemoGetsAtOnce) {
    TImageSurface surfaces[2];
    TMemoLines memo;
    TLinesMemo plain;
    TMyGraph deferred({&surfaces[0], &memo, 0.004, 63, 0x008000, 0x0000FF});
    TMyGraph eager({&surfaces[1], &plain, 0.004, 63, 0x008000, 0x0000FF});
    const int samples = 400;
    for (int sample = 0; sample < samples; ++sample) {
        for (TMyGraph* graph : {&deferred, &eager}) {
            graph->PutTrace1Sample(sample * 7 - 1000);
            // Now and then a value that does not print as an integer.
            if (sample % 9 == 4) {
                graph->Trace1Samples[graph->WriteIndex] = sample % 2 ? sample + 0.25 : -0.0;
            }
            graph->PutTrace2Sample(-sample);
            graph->RollFrame(true);
        }
        if (sample % 50 == 49) {
            const TMemoLines::TMark mark = memo.Mark();
            const int back = sample % 7;
            EXPECT_EQ(memo.Line(mark.End - 1 - uint64_t(back)),
                      plain.Lines[plain.Lines.size() - 1 - back])
                << "after sample " << sample;
        }
    }
    EXPECT_EQ(memo.Text(), plain.Lines.join('\n') + '\n');
    EXPECT_EQ(memo.Mark().End, uint64_t(samples));
    EXPECT_EQ(memo.Mark().End - memo.Mark().First, 63u);
}
