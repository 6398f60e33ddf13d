// Costs of the strip chart per call. Two motion graphs at 250 sample pairs a second make 500
// draws a second: each roll step (with its memo line) must stay far below 2 ms, and a picture
// is rasterised at most once per shown frame, not once per sample.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>

#include "QtBenchmarkMain.h"
#include "app/widgets/FramePacer.h"
#include "app/widgets/MemoView.h"
#include "graph/MemoLines.h"
#include "graph/MyGraph.h"
#include "support/GraphFixtures.h"
#include "support/MemoBoxWindow.h"

namespace {

// A velocity graph as the window sets it up, its rings full of a triangle wave, or of a
// jagged signal that swings across most of the height at every sample.
struct TBenchGraph {
    bool Jagged = false;
    TImageSurface Surface;
    QPlainTextEdit Edit;
    TMemoLines Memo;
    TMemoView View{Memo, &Edit};
    TMyGraph Graph{{&Surface, &Memo, 0.004, 251, 0x008000, 0x0000FF}};
    int Sample = 0;

    explicit TBenchGraph(bool jagged = false) : Jagged(jagged) {
        Edit.show();
        Graph.SetTrace1Scale(128);
        Graph.SetTrace2Scale(128);
        for (int i = 0; i < 251; ++i) {
            Next();
        }
    }
    void Next() {
        const int triangle = Sample % 200 < 100 ? Sample % 200 * 5 - 250 : 750 - Sample % 200 * 5;
        const int value = Jagged ? Sample * 37 % 800 - 400 : triangle;
        ++Sample;
        Graph.PutTrace1Sample(value);
        Graph.PutTrace2Sample(value / 2);
        Graph.RollFrame(true);
    }
};

void BM_RollFrame(benchmark::State& state) {
    TBenchGraph bench;
    for (auto _ : state) {
        bench.Next();
    }
}
BENCHMARK(BM_RollFrame);

void BM_RollFrameWithoutMemoWidget(benchmark::State& state) {
    TImageSurface surface;
    TLinesMemo memo;
    TMyGraph graph({&surface, &memo, 0.004, 251, 0x008000, 0x0000FF});
    int sample = 0;
    for (auto _ : state) {
        graph.PutTrace1Sample(sample % 500 - 250);
        graph.PutTrace2Sample(250 - sample % 500);
        graph.RollFrame(true);
        ++sample;
    }
}
BENCHMARK(BM_RollFrameWithoutMemoWidget);

void BM_DrawFrame(benchmark::State& state) {
    TBenchGraph bench;
    for (auto _ : state) {
        bench.Graph.DrawFrame(bench.Graph.WriteIndex, true);
    }
}
BENCHMARK(BM_DrawFrame);

// One shown frame of a roll: four samples (250 a second at 60 frames a second), then the
// picture. Whole (0): the picture was changed elsewhere, so it is drawn anew; scrolled (1).
void BM_Render(benchmark::State& state) {
    TBenchGraph bench(state.range(0) != 0);
    const bool scrolled = state.range(1) != 0;
    bench.Surface.Canvas();
    const int before = bench.Graph.Raster.Scrolls();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 4; ++i) {
            bench.Next();
        }
        if (!scrolled) {
            bench.Surface.Picture.setPixel(0, 0, 0);
        }
        state.ResumeTiming();
        bench.Graph.Render();
    }
    state.counters["scrolled"] =
        double(bench.Graph.Raster.Scrolls() - before) / double(state.iterations());
}
BENCHMARK(BM_Render)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"jagged", "scrolled"});

void BM_MemoRollStep(benchmark::State& state) {
    QPlainTextEdit edit;
    edit.show();
    TMemoLines memo;
    TMemoView view(memo, &edit);
    for (int i = 0; i < 251; ++i) {
        memo.AppendLine(QString::asprintf("%d,%d", i, -i));
    }
    int i = 0;
    for (auto _ : state) {
        memo.RollLine(QString::asprintf("%d,%d", i, -i), 251);
        ++i;
    }
    state.counters["lines"] = memo.LineCount();
}
BENCHMARK(BM_MemoRollStep);

// One shown frame of the memo at the roll's rate: eight lines (two graphs, four samples each)
// in and out of 251, then the box edited.
void BM_MemoFrame(benchmark::State& state) {
    QPlainTextEdit edit;
    edit.resize(200, 150);
    edit.show();
    TMemoLines memo;
    TMemoView view(memo, &edit);
    int i = 0;
    for (; i < 251; ++i) {
        memo.AppendLine(QString::asprintf("%d,%d", i, -i));
    }
    view.Show();
    for (auto _ : state) {
        for (int line = 0; line < 8; ++line, ++i) {
            memo.RollLine(QString::asprintf("%d,%d", i, -i), 251);
        }
        view.Show();
    }
}
BENCHMARK(BM_MemoFrame);

// A box like the window's (97 x 137, its font, no wrapping, the scroll bar always on) in a
// window whose focus is elsewhere, holding 251 lines of the width a position run gives. Frames
// bring eight lines each; the box is painted into a picture through its own paint event (a
// repaint would wait for the window system).
struct TMemoBox : TMemoBoxWindow {
    TMemoBox() {
        QFont font(QStringLiteral("MS Sans Serif"), 8);
        font.setStyleStrategy(QFont::PreferNoShaping);
        Edit.setFont(font);
        for (; Next < 251; ++Next) {
            Memo.AppendLine(Line(Next));
        }
        View.Show();
    }
    static QString Line(int i) {
        return QString::asprintf("%d,%d", -2000 + i % 4000, -1990 + i % 4000);
    }
    void Roll() {
        for (int n = 0; n < 8; ++n, ++Next) {
            Memo.RollLine(Line(Next), 251);
        }
    }
    void Paint() { Edit.viewport()->render(&Picture); }

    QImage Picture{Edit.viewport()->size(), QImage::Format_RGB32};
    TMemoLines Memo;
    TMemoView View{Memo, &Edit};
    int Next = 0;  // the number of the next line written
};

// A frame through the box's text: its edits, its layout and its paint.
void BM_MemoFramePainted(benchmark::State& state) {
    TMemoBox box;
    for (auto _ : state) {
        box.Roll();
        box.View.Show();
        box.Paint();
    }
}
BENCHMARK(BM_MemoFramePainted);

// A frame as the window shows streaming lines: drawn ahead of the box's text, which catches up
// every twelfth frame (200 ms at 60 frames a second), its cost shared among the twelve.
void BM_MemoFrameDrawnAhead(benchmark::State& state) {
    TMemoBox box;
    TFramePacer* pacer = TFramePacer::Of(&box.Edit);
    int frame = 0;
    for (auto _ : state) {
        box.Roll();
        emit pacer->FrameDue();
        if (++frame % 12 == 0) {
            box.View.Show();
        }
        box.Paint();
    }
    state.counters["behind"] = box.View.TextBehind() ? 1 : 0;
}
BENCHMARK(BM_MemoFrameDrawnAhead);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
