// The strip chart's image control: a paint shows the graph's last draw, and what reaches the
// screen frame after frame (only the part a scroll changed) is the whole picture.

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWidget>

#include "app/widgets/FramePacer.h"
#include "app/widgets/GraphView.h"
#include "graph/MyGraph.h"
#include "support/GraphFixtures.h"
#include "support/Pty.h"

namespace {

const QRgb Grey = qRgb(128, 128, 128);

// What the window system shows of a top-level widget.
QImage OnScreen(QWidget& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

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
        ASSERT_TRUE(WaitUntil([&] { return OnScreen(view) == whole; }))
            << "after sample " << sample;
        scrolls = graph.Raster.Scrolls();
    }
    EXPECT_GT(scrolls, 30) << "the frames scrolled";
}

// Two charts stacked as the velocity and position views are: the one underneath keeps its
// draws off its picture until it comes to the front, and then shows them all.
TEST(GraphViewPaint, AChartCoveredByAnotherDrawsWhenUncovered) {
    QWidget window;
    window.resize(501, 256);
    QWidget* panels[2];
    TGraphView* views[2];
    for (int i = 0; i < 2; ++i) {
        panels[i] = new QWidget(&window);
        panels[i]->setAutoFillBackground(true);
        panels[i]->setGeometry(0, 0, 501, 256);
        views[i] = new TGraphView(panels[i]);
    }
    TLinesMemo memo;
    TMyGraph covered({views[0], &memo, 0.004, 251, 0x008000, 0x0000FF});
    covered.SetTrace1Scale(128);
    covered.SetTrace2Scale(128);
    TVelocityGraph reference;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage before = views[0]->Pixels().copy();
    TFramePacer* pacer = TFramePacer::Of(&window);
    int frames = 0;
    QObject::connect(pacer, &TFramePacer::FrameDue, [&] { ++frames; });
    for (int sample = 0; sample < 300; ++sample) {
        covered.PutTrace1Sample(sample);
        covered.PutTrace2Sample(-sample);
        covered.RollFrame(true);
        reference.Roll(sample, -sample);
        if (sample % 100 == 99) {
            const int seen = frames;
            pacer->RequestFrame();
            ASSERT_TRUE(WaitUntil([&] { return frames > seen; }));
        }
    }
    EXPECT_EQ(views[0]->Pixels(), before) << "nothing drawn out of sight";

    panels[0]->raise();
    EXPECT_TRUE(WaitUntil([&] { return OnScreen(window) == reference.Surface.Canvas(); }));
}

}  // namespace
