// The strip chart's image control: a paint shows the graph's last draw, and what reaches the
// screen frame after frame (only the part a scroll changed) is the whole picture.

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "app/GraphView.h"
#include "graph/MyGraph.h"
#include "support/GraphFixtures.h"
#include "support/Pty.h"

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

// The same samples go to a graph on a plain picture, drawn whole when looked at.
TEST(GraphViewPaint, TheScreenShowsTheWholePictureAfterEveryFrame) {
    TGraphView view;
    TLinesMemo memo;
    TMyGraph graph({&view, &memo, 0.004, 251, 0x008000, 0x0000FF});
    graph.SetTrace1Scale(128);
    graph.SetTrace2Scale(128);
    TVelocityGraph reference;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto screen = [&] {
        return view.screen()
            ->grabWindow(view.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    int scrolls = 0;
    for (int sample = 0; sample < 600;) {
        for (int step = 0; step < 1 + sample % 7; ++step, ++sample) {
            const int trace1 = (sample / 40) % 2 ? 300 : -300;
            const int trace2 = (sample % 90) * 5 - 200;
            graph.PutTrace1Sample(trace1);
            graph.PutTrace2Sample(trace2);
            graph.RollFrame(true);
            reference.Roll(trace1, trace2);
        }
        reference.Surface.Picture.fill(Qt::black);
        const QImage& whole = reference.Surface.Canvas();
        ASSERT_TRUE(WaitUntil([&] { return screen() == whole; })) << "after sample " << sample;
        scrolls = graph.Raster.Scrolls();
    }
    EXPECT_GT(scrolls, 30) << "the frames scrolled";
}

}  // namespace
