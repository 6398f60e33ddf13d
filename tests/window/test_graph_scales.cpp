// The nine graph scale lists of the window and the three graphs they drive.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>

#include "app/widgets/GraphView.h"
#include "graph/MyGraph.h"
#include "support/WindowFixture.h"

namespace {

// The operator picks an entry: the handler runs as the list's activated signal makes it.
void Choose(QComboBox* list, int index) {
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so the
    // signal is emitted by hand, after the new index is in place.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// GoogleTest builds a new fixture for each test, so a scale chosen in one test cannot reach the
// defaults another test expects.
struct GraphScaleLists : ::testing::Test {
    TWindowUnderTest Window;
};

TEST_F(GraphScaleLists, StartUpGivesEachGraphItsDefaultScales) {
    EXPECT_EQ(Window->VelocityPointCount, 251);
    EXPECT_EQ(Window->VelocityRefScale, 128);
    EXPECT_EQ(Window->VelocityScale, 128);
    EXPECT_EQ(Window->PositionPointCount, 251);
    EXPECT_EQ(Window->PositionRefScale, 2048);
    EXPECT_EQ(Window->PositionScale, 2048);
    EXPECT_EQ(Window->CommsPointCount, 251);
    EXPECT_EQ(Window->Comms1Scale, 32);
    EXPECT_EQ(Window->Comms2Scale, 32);

    const struct {
        TMyGraph* Graph;
        TGraphView* Image;
        double Period, Scale1, Scale2;
    } graphs[] = {{Window->VelocityGraph, Window->VelocityImage, 0.004, 128, 128},
                  {Window->PositionGraph, Window->PositionImage, 0.004, 2048, 2048},
                  {Window->CommsGraph, Window->CommsImage, 8e-05, 32, 32}};
    for (const auto& g : graphs) {
        // Pointers are compared here: each graph must draw on its own image, while all three share
        // the one memo.
        EXPECT_EQ(g.Graph->Image, g.Image);
        EXPECT_EQ(g.Graph->Memo, Window->Memo);
        EXPECT_EQ(g.Graph->PointCount, 251);
        EXPECT_EQ(g.Graph->SamplePeriod, g.Period);
        EXPECT_EQ(g.Graph->Trace1Scale, g.Scale1);
        EXPECT_EQ(g.Graph->Trace2Scale, g.Scale2);
        // The whole time span must cover 500 pixels whatever the sample period is, which joins the
        // first and last columns of a 501 pixel wide image. The product is computed in floating
        // point, hence the comparison with tolerance.
        EXPECT_DOUBLE_EQ(g.Graph->XPixelsPerSecond * g.Graph->TimeSpan, 500);
    }
    EXPECT_EQ(Window->VelocityGraph->Trace1Color, 0x008000u);
    EXPECT_EQ(Window->VelocityGraph->Trace2Color, 0x0000FFu);
    EXPECT_EQ(Window->PositionGraph->Trace2Color, 0x0000FFu);
    EXPECT_EQ(Window->CommsGraph->Trace1Color, 0x00FFFFu);
    EXPECT_EQ(Window->CommsGraph->Trace2Color, 0xFF00FFu);
}

// Entry i of a Y list stands for 4 doubled i times: index 0 gives 4, index 3 gives 32, index 6
// gives 256 and index 11 gives 8192. Each choice must reach both the window's field and the
// matching trace of the graph.
TEST_F(GraphScaleLists, YListsSetTheirTraceScaleFromTheIndex) {
    const struct {
        QComboBox* List;
        // Points into the window, so reading it after the choice gives the new value.
        const double* Field;
        TMyGraph* Graph;
        int Trace;
        int Index;
        double Scale;
    } cases[] = {
        {Window->RefVelocityScaleComboBox, &Window->VelocityRefScale, Window->VelocityGraph, 1, 0,
         4},
        {Window->VelocityScaleComboBox, &Window->VelocityScale, Window->VelocityGraph, 2, 3, 32},
        {Window->RefPositionScaleComboBox, &Window->PositionRefScale, Window->PositionGraph, 1, 11,
         8192},
        {Window->PositionScaleComboBox, &Window->PositionScale, Window->PositionGraph, 2, 0, 4},
        {Window->Comms1ScaleComboBox, &Window->Comms1Scale, Window->CommsGraph, 1, 11, 8192},
        {Window->Comms2ScaleComboBox, &Window->Comms2Scale, Window->CommsGraph, 2, 6, 256},
    };
    for (const auto& c : cases) {
        Choose(c.List, c.Index);
        EXPECT_EQ(*c.Field, c.Scale) << c.List->objectName().toStdString();
        EXPECT_EQ(c.Trace == 1 ? c.Graph->Trace1Scale : c.Graph->Trace2Scale, c.Scale)
            << c.List->objectName().toStdString();
    }
}

TEST_F(GraphScaleLists, XListsSetThePointCountAndEmptyTheAcquisitionMemo) {
    const struct {
        QComboBox* List;
        const int32_t* Field;
        TMyGraph* Graph;
    } lists[] = {
        {Window->VelocityXScaleComboBox, &Window->VelocityPointCount, Window->VelocityGraph},
        {Window->PositionXScaleComboBox, &Window->PositionPointCount, Window->PositionGraph},
        {Window->CommsXScaleComboBox, &Window->CommsPointCount, Window->CommsGraph}};
    // 63 and 126 are a quarter and a half of 251, rounded up.
    const std::pair<int, int> points[] = {{0, 63}, {1, 126}, {2, 251}};
    for (const auto& l : lists) {
        for (const auto& [index, count] : points) {
            // The memo is refilled before each choice, so finding it empty afterwards proves that
            // this very choice cleared it. The text goes in through the widget and is read back
            // through Window->Memo, which ties the two together.
            Window->AcquireMemo->setPlainText("typed\n");
            Choose(l.List, index);
            EXPECT_EQ(*l.Field, count) << l.List->objectName().toStdString();
            EXPECT_EQ(l.Graph->PointCount, count) << l.List->objectName().toStdString();
            EXPECT_TRUE(Window->Memo->Text().isEmpty());
        }
    }
}

}  // namespace
