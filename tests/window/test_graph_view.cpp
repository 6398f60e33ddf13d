// The strip chart's image control: a paint shows the graph's last draw.

#include <gtest/gtest.h>

#include "app/GraphView.h"
#include "graph/MyGraph.h"
#include "support/GraphFixtures.h"

namespace {

const QRgb Grey = qRgb(128, 128, 128);

TEST(GraphViewPaint, PaintShowsTheGraphsLastDraw) {
    TGraphView view;
    TLinesMemo memo;
    TMyGraph graph({&view, &memo, 0.004, 251, 0x008000, 0x0000FF});
    graph.SetTrace1Scale(128);
    graph.SetTrace2Scale(128);
    for (int i = 0; i < 251; ++i) {
        graph.PutTrace1Sample(i * 4 - 500);
        graph.PutTrace2Sample(500 - i * 4);
        graph.RollFrame(true);
    }
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, view.Pixels());
    EXPECT_EQ(shown.pixel(50, 10), Grey);
}

}  // namespace
