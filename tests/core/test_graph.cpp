// The strip chart: mapping, grid, roll and triggered display, the memo lines, the picture.

#include <gtest/gtest.h>

#include <memory>

#include "graph/MyGraph.h"
#include "support/GraphFixtures.h"

namespace {

const QRgb Silver = qRgb(192, 192, 192);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Green = qRgb(0, 128, 0);
const QRgb Red = qRgb(255, 0, 0);

struct GraphTest : ::testing::Test, TVelocityGraph {
    // Feeds one pair in the order the trigger needs: it judges the new trace 1 sample before the
    // trace 2 sample completes the pair. The frame is asked for after every pair, but the memo and
    // picture change only when a capture is complete.
    void Trigger(int trace1, int trace2) {
        Graph->PutTrace1Sample(trace1);
        Graph->UpdateTrigger();
        Graph->PutTrace2Sample(trace2);
        Graph->ShowTriggeredFrame(true);
    }
    // Goes through Canvas(), which carries out pending drawing first; reading Surface.Picture
    // directly would show the state before it.
    QRgb Pixel(int x, int y) { return Surface.Canvas().pixel(x, y); }
};

TEST_F(GraphTest, ValuesMapToRowsCountedDownFromTheBottomEdge) {
    // At 128 units per division of 32 rows, one row is 4 units and zero lies on row 128. So 100 is
    // 25 rows up, on row 103, and -100 is on row 153. The value -512 gives 256, one past the last
    // row of the picture.
    const std::pair<int, int> cases[] = {{0, 128},   {512, 0},    {-512, 256},
                                         {100, 103}, {-100, 153}, {128, 96}};
    for (const auto& [value, row] : cases) {
        Graph->PutTrace1Sample(value);
        Graph->PutTrace2Sample(value);
    }
    Graph->DrawFrame(0, true);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Graph->Trace1Points[i].y(), cases[i].second) << cases[i].first;
        EXPECT_EQ(Graph->Trace2Points[i].y(), cases[i].second) << cases[i].first;
    }
}

TEST_F(GraphTest, PointsFallOnEverySecondColumnAndEveryFourthWith126Points) {
    Graph->DrawFrame(0, true);
    // The chart spans columns 0 to 500: 251 points leave 250 gaps of 2 columns, 126 points leave
    // 125 gaps of 4.
    for (int i = 0; i < 251; ++i) {
        ASSERT_EQ(Graph->Trace1Points[i].x(), 2 * i) << i;
    }
    Graph->SetPointCount(126);
    Graph->DrawFrame(0, true);
    for (int i = 0; i < 126; ++i) {
        ASSERT_EQ(Graph->Trace2Points[i].x(), 4 * i) << i;
    }
}

TEST_F(GraphTest, GridIsGreyOnSilverWithBorderAndZeroLine) {
    Graph->DrawGrid(true);
    // Vertical lines stand every 50 columns and horizontal ones every 32 rows. The neighbouring
    // pixel must be silver, so a line two pixels thick fails.
    for (int x = 50; x <= 450; x += 50) {
        EXPECT_EQ(Pixel(x, 10), Grey) << x;
        EXPECT_EQ(Pixel(x + 1, 10), Silver) << x;
    }
    for (int y = 32; y <= 224; y += 32) {
        EXPECT_EQ(Pixel(10, y), Grey) << y;
        EXPECT_EQ(Pixel(10, y + 1), Silver) << y;
    }
    for (int y : {0, 100, 255}) {
        EXPECT_EQ(Pixel(0, y), Grey);
        EXPECT_EQ(Pixel(500, y), Grey);
    }
    for (int x : {0, 25, 500}) {
        // The bottom border is on row 255, the last row, not on 256 where the value -512 maps.
        EXPECT_EQ(Pixel(x, 0), Grey);
        EXPECT_EQ(Pixel(x, 255), Grey);
    }
    EXPECT_EQ(Pixel(1, 1), Silver);
    EXPECT_EQ(Pixel(499, 254), Silver);
    EXPECT_EQ(Pixel(25, 16), Silver);
}

TEST_F(GraphTest, WithoutTheGridOnlyBorderAndZeroLineAreDrawn) {
    Graph->SetTrace1Scale(64);  // zero of trace 1 stays on the middle row
    Graph->DrawGrid(false);
    EXPECT_EQ(Pixel(50, 10), Silver);
    EXPECT_EQ(Pixel(10, 32), Silver);
    for (int x : {1, 250, 499}) {
        EXPECT_EQ(Pixel(x, 128), Grey) << x;
        EXPECT_EQ(Pixel(x, 127), Silver) << x;
    }
    EXPECT_EQ(Pixel(0, 10), Grey);
    EXPECT_EQ(Pixel(500, 10), Grey);
}

TEST(GraphConstruction, FirstPictureHasItsZeroLineOnTheMiddleRow) {
    TImageSurface surface;
    TLinesMemo memo;
    memo.Lines = {"old"};
    // The point count comes from 251.9 and must be cut to 251, not rounded to 252. The old memo
    // line is there to prove that construction empties the memo.
    GraphSettings settings{&surface, &memo, 0.004, 251.9, 0x008000, 0x0000FF};
    TMyGraph graph(settings);
    EXPECT_EQ(graph.PointCount, 251);
    EXPECT_TRUE(memo.Lines.isEmpty());
    EXPECT_EQ(graph.TriggerState, TMyGraph::Armed);
    const QImage& picture = surface.Canvas();
    EXPECT_EQ(picture.pixel(10, 128), Grey);
    EXPECT_EQ(picture.pixel(10, 129), Silver);
    EXPECT_EQ(picture.pixel(50, 10), Grey);
}

TEST_F(GraphTest, TracesAreDrawnInTheirColoursTrace2OverTrace1) {
    // Trace 2 runs on row 153 for its first 125 points, then on row 103, exactly over trace 1.
    // Column 101 therefore shows both colours, while at column 401 red must hide green completely.
    for (int i = 0; i < 251; ++i) {
        Graph->PutTrace1Sample(100);  // row 103
        Graph->PutTrace2Sample(i < 125 ? -100 : 100);
    }
    Graph->DrawFrame(0, false);
    const auto column = [&](int x, QRgb colour) {
        QList<int> rows;
        for (int y = 0; y < 256; ++y) {
            if (Pixel(x, y) == colour) {
                rows.append(y);
            }
        }
        return rows;
    };
    EXPECT_TRUE(column(101, Green).contains(103));
    EXPECT_TRUE(column(101, Red).contains(153));
    EXPECT_TRUE(column(401, Red).contains(103));
    EXPECT_TRUE(column(401, Green).isEmpty());
    for (int y : column(101, Green) + column(101, Red)) {
        // A row of tolerance on either side leaves room for the thickness of the line.
        EXPECT_LE(std::min(std::abs(y - 103), std::abs(y - 153)), 1) << y;
    }
}

TEST_F(GraphTest, DataLinesAreThePlainIntegersOfEachPair) {
    const std::pair<int, int> pairs[] = {{120, -35}, {0, 0}, {-32768, 32767}};
    for (const auto& [a, b] : pairs) {
        Graph->PutTrace1Sample(a);
        Graph->PutTrace2Sample(b);
    }
    // Set after the samples went in: the rings keep their contents, and the memo gets one line for
    // each of the three points.
    Graph->SetPointCount(3);
    Graph->DrawFrame(0, true);
    EXPECT_EQ(Memo.Lines, QStringList({"120,-35", "0,0", "-32768,32767"}));
}

// Any value in the rings prints as "%.15g" prints it, integers the fast way or not.
TEST_F(GraphTest, DataLinesPrintEveryValueInGeneralFormat) {
    // Values around the limits of a fast integer path: both ends of 32 bits, the largest number of
    // 15 digits, and 1e15, where "%.15g" changes to an exponent. Negative zero must keep its sign
    // and print as "-0".
    const double values[] = {
        2147483647.0, -2147483648.0, 999999999999999.0, 1e15, -1e15, 123.5, -0.0, 1e-7, 1e300};
    Graph->SetPointCount(2);
    for (const double value : values) {
        Graph->Trace1Samples[0] = value;
        Graph->Trace2Samples[0] = -value;
        Graph->DrawFrame(0, true);
        EXPECT_EQ(Memo.Lines.first(), QString::asprintf("%.15g,%.15g", value, -value)) << value;
    }
}

TEST_F(GraphTest, TriggeredFrameShowsTheTriggerSampleAsPoint25OldestFirst) {
    // Trace 2 counts the samples, so each memo line names its sample.
    int sample = 0;
    for (; sample < 300; ++sample) {
        Trigger(-50, sample);
        ASSERT_TRUE(Memo.Lines.isEmpty()) << sample;
    }
    for (; Memo.Lines.isEmpty(); ++sample) {
        ASSERT_LT(sample, 1000);
        Trigger(50, sample);
    }
    // The loop steps once more after the frame appears, hence the minus one. The crossing at 300
    // is point 25, so the frame starts at 300 - 25 = 275 and its 251 points end at 525.
    EXPECT_EQ(sample - 1, 525);  // 225 samples after the crossing at 300
    ASSERT_EQ(Memo.Lines.size(), 251);
    EXPECT_EQ(Memo.Lines.first(), "-50,275");
    EXPECT_EQ(Memo.Lines[24], "-50,299");
    EXPECT_EQ(Memo.Lines[25], "50,300");
    EXPECT_EQ(Memo.Lines.last(), "50,525");
    // Half rows are cut off: 50 units are 12.5 rows, so -50 lands at 140.5, giving 140, and 50 at
    // 115.5, giving 115.
    EXPECT_EQ(Graph->Trace1Points[24].y(), 140);
    EXPECT_EQ(Graph->Trace1Points[25].y(), 115);
    EXPECT_EQ(Graph->TriggerState, TMyGraph::Armed);
}

TEST_F(GraphTest, CompletedCaptureHalvesTheEnvelopeAndScaleChangesRecentreIt) {
    // A square wave of +-900 widens the envelope beyond the +-512 of four divisions.
    for (int sample = 0; Graph->TriggerState != TMyGraph::Complete; ++sample) {
        ASSERT_LT(sample, 1000);
        Graph->PutTrace1Sample(sample % 100 < 50 ? -900 : 900);
        Graph->UpdateTrigger();
        Graph->PutTrace2Sample(0);
    }
    // The wave starts low and first rises at sample 50. The envelope has grown to -900 and 900 by
    // then, and completion halves it to -450 and 450.
    EXPECT_EQ(Graph->TriggerIndex, 50);
    EXPECT_EQ(Graph->Trace1Low, -450);
    EXPECT_EQ(Graph->Trace1High, 450);
    // Changing the scale of trace 2 also resets the envelope of trace 1, to four divisions of 128
    // on either side. The next update takes the middle, 0, as its level.
    Graph->SetTrace2Scale(16);
    EXPECT_EQ(Graph->Trace1Low, -512);
    EXPECT_EQ(Graph->Trace1High, 512);
    Graph->PutTrace1Sample(5);
    Graph->UpdateTrigger();
    EXPECT_EQ(Graph->TriggerLevel, 0);
}

TEST_F(GraphTest, SignalThatNeverRisesThroughTheLevelKeepsTheOldPicture) {
    for (int i = 0; i < 10; ++i) {
        Roll(i, i);
    }
    const QStringList memoBefore = Memo.Lines;
    // A deep copy, because a plain QImage assignment shares its pixels with the surface.
    const QImage pictureBefore = Surface.Canvas().copy();
    for (int i = 0; i < 2000; ++i) {
        // A steady 50 is above the level but never rises through it from below, so no capture
        // starts.
        Trigger(50, 50);
    }
    EXPECT_EQ(Graph->TriggerState, TMyGraph::Armed);
    EXPECT_EQ(Memo.Lines, memoBefore);
    EXPECT_EQ(Surface.Canvas(), pictureBefore);
}

TEST_F(GraphTest, ArmingAbandonsACapture) {
    Trigger(-50, 0);
    Trigger(50, 1);
    EXPECT_EQ(Graph->TriggerState, TMyGraph::Capturing);
    EXPECT_EQ(Graph->TriggerIndex, 1);
    Graph->ArmTrigger();
    EXPECT_EQ(Graph->TriggerState, TMyGraph::Armed);
}

TEST_F(GraphTest, RollMemoGrowsToThePointCountThenKeepsItsLength) {
    Graph->SetPointCount(63);
    for (int i = 0; i < 100; ++i) {
        Roll(i, -i);
        ASSERT_EQ(Memo.Lines.size(), std::min(i + 1, 63)) << i;
    }
    // Of the 100 pairs the last 63 remain, so the oldest is 100 - 63 = 37.
    EXPECT_EQ(Memo.Lines.first(), "37,-37");
    EXPECT_EQ(Memo.Lines.last(), "99,-99");
}

TEST_F(GraphTest, RollKeepsALongerMemoAtItsLength) {
    Graph->SetPointCount(63);
    for (int i = 0; i < 100; ++i) {
        Memo.AppendLine(QString("typed %1").arg(i));
    }
    for (int i = 0; i < 10; ++i) {
        Roll(i, i);
    }
    ASSERT_EQ(Memo.Lines.size(), 100);
    // Each of the ten rolls drops one line from the top, even though the memo is longer than the
    // point count.
    EXPECT_EQ(Memo.Lines.first(), "typed 10");
    EXPECT_EQ(Memo.Lines.last(), "9,9");
}

TEST_F(GraphTest, RollMovesTheHeightsAlreadyOnScreen) {
    for (int i = 0; i < 251; ++i) {
        Roll(128, 0);  // row 96 at 128 units per division
    }
    // A roll shifts rows already computed instead of mapping the old samples again. At 64 units
    // per division 128 is two divisions up, row 64, but only points added from now on may lie
    // there.
    Graph->SetTrace1Scale(64);  // 128 now maps to row 64
    Roll(128, 0);
    for (int i = 0; i < 250; ++i) {
        ASSERT_EQ(Graph->Trace1Points[i], QPoint(2 * i, 96)) << i;
    }
    EXPECT_EQ(Graph->Trace1Points[250], QPoint(500, 64));
    Roll(128, 0);
    EXPECT_EQ(Graph->Trace1Points[248].y(), 96);
    EXPECT_EQ(Graph->Trace1Points[249].y(), 64);
}

TEST_F(GraphTest, LoweringThePointCountBelowTheWriteIndexWrapsAfterOneMorePair) {
    for (int i = 0; i < 200; ++i) {
        Graph->PutTrace1Sample(i);
        Graph->PutTrace2Sample(i);
    }
    Memo.AppendLine("x");
    Graph->SetPointCount(63);
    EXPECT_TRUE(Memo.Lines.isEmpty());
    EXPECT_EQ(Graph->WriteIndex, 200);
    Graph->PutTrace1Sample(1000);
    Graph->PutTrace2Sample(-1000);
    // The write index is compared with the new count only after a pair is stored, so this pair
    // still goes to slot 200 and the index then returns to 0.
    EXPECT_EQ(Graph->Trace1Samples[200], 1000);
    EXPECT_EQ(Graph->Trace2Samples[200], -1000);
    EXPECT_EQ(Graph->WriteIndex, 0);
    Graph->PutTrace1Sample(7);
    Graph->PutTrace2Sample(8);
    EXPECT_EQ(Graph->Trace1Samples[0], 7);
    EXPECT_EQ(Graph->WriteIndex, 1);
    // Starting at slot 1, the frame reads slots 1 to 62 and then slot 0, where 7 and 8 have just
    // replaced the oldest pair. Slot 200 is outside the 63 points, so 1000 does not appear.
    Graph->DrawFrame(Graph->WriteIndex, true);
    ASSERT_EQ(Memo.Lines.size(), 63);
    EXPECT_EQ(Memo.Lines.first(), "1,1");
    EXPECT_EQ(Memo.Lines.last(), "7,8");
}

TEST_F(GraphTest, PictureIsRasterisedOnlyWhenLookedAtAndShowsTheLastDraw) {
    for (int i = 0; i < 251; ++i) {
        Graph->PutTrace1Sample(i % 2 ? 300 : -300);
        Graph->PutTrace2Sample(0);
    }
    const int before = Surface.Changes;
    // Spoils the pixels behind the graph's back: they stay black until Canvas() is called, which
    // proves that the two draws below only note what to draw.
    Surface.Picture.fill(Qt::black);
    Graph->DrawFrame(0, true);
    Graph->DrawGrid(false);
    EXPECT_EQ(Surface.Changes, before + 2);
    EXPECT_EQ(Surface.Picture.pixel(250, 250), qRgb(0, 0, 0));  // nothing drawn yet

    // This graph draws just the grid, so equal pictures mean that the last draw replaced the frame
    // and left no trace of it.
    TImageSurface reference;
    TLinesMemo referenceMemo;
    TMyGraph only({&reference, &referenceMemo, 0.004, 251, 0x008000, 0x0000FF});
    only.SetTrace1Scale(128);
    only.DrawGrid(false);
    EXPECT_EQ(Surface.Canvas(), reference.Canvas());
}

}  // namespace
