// The roll display scrolls its picture instead of drawing it anew: after any run of samples,
// shown after any number of steps, the pixels are those of a whole draw, and none changed
// outside the part the render reports (only that part is painted on screen).

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>
#include <functional>

#include "support/GraphFixtures.h"

namespace {

// A velocity graph with `points` points.
struct TRollingGraph : TVelocityGraph {
    explicit TRollingGraph(int points) { Graph->SetPointCount(points); }
};

using TSignal = std::function<std::pair<int, int>(int sample, QRandomGenerator& random)>;

struct TScrollCase {
    const char* Name;
    int Points;
    TSignal Signal;
    bool Grid = true;
    bool ScaleChangeHalfway = false;
};

int Random(QRandomGenerator& random, int low, int high) {
    return int(random.bounded(low, high + 1));
}

// The smallest rectangle holding every pixel that differs between two pictures of one size.
QRect ChangedBounds(const QImage& before, const QImage& after) {
    QRect bounds;
    const int w = before.width();
    for (int y = 0; y < before.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        int first = 0;
        while (first < w && a[first] == b[first]) {
            ++first;
        }
        int end = w;
        while (end > first && a[end - 1] == b[end - 1]) {
            --end;
        }
        if (first < end) {
            bounds |= QRect(first, y, end - first, 1);
        }
    }
    return bounds;
}

}  // namespace

// The scrolled graph is shown after 1 to 9 samples at a time; beside it the same samples go
// to a graph whose picture is spoilt before each showing, so that it must draw it whole.
TEST(RollScrolling, EveryShownPictureEqualsAWholeDraw) {
    const TScrollCase cases[] = {
        {"square waves with lagging actual values", 251,
         [](int i, QRandomGenerator&) {
             const int reference = (i / 40) % 2 ? 300 : -300;
             return std::pair{reference, reference * std::min(i % 40, 10) / 10};
         }},
        {"jagged noise across the whole height", 251,
         [](int, QRandomGenerator& r) {
             return std::pair{Random(r, -504, 508), Random(r, -504, 508)};
         }},
        {"steep steps on every fourth column", 126,
         [](int i, QRandomGenerator& r) {
             return std::pair{i % 2 ? 500 : -500, Random(r, -20, 20)};
         }},
        {"a slow walk without the grid", 251,
         [](int i, QRandomGenerator&) {
             return std::pair{(i * 7) % 900 - 450, -(i % 300)};
         },
         false},
        {"samples beyond the edges now and then", 251,
         [](int i, QRandomGenerator& r) {
             return std::pair{i % 37 == 0 ? 5000 : Random(r, -200, 200),
                              i % 53 == 0 ? -5000 : Random(r, -200, 200)};
         }},
        {"the top and bottom rows", 251,
         [](int i, QRandomGenerator&) {
             return std::pair{i % 3 ? 512 : 508, i % 5 ? -512 : -504};
         }},
        {"the rows next to them", 251,
         [](int i, QRandomGenerator&) {
             return std::pair{i % 3 ? 500 : 508, i % 5 ? -500 : -504};
         }},
        {"a flat line", 251,
         [](int, QRandomGenerator&) {
             return std::pair{0, 0};
         }},
        {"a scale change halfway", 251,
         [](int i, QRandomGenerator&) {
             return std::pair{(i % 50) * 10, -(i % 70) * 5};
         },
         true, true},
    };
    for (const TScrollCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QRandomGenerator random(20261216);
        TRollingGraph scrolled(c.Points);
        TRollingGraph whole(c.Points);
        int sample = 0;
        int shown = 0;
        while (sample < 1200) {
            const int steps = Random(random, 1, 9);
            for (int s = 0; s < steps; ++s, ++sample) {
                const auto [trace1, trace2] = c.Signal(sample, random);
                scrolled.Roll(trace1, trace2, c.Grid);
                whole.Roll(trace1, trace2, c.Grid);
            }
            if (c.ScaleChangeHalfway && sample >= 600 && sample < 600 + steps) {
                scrolled.Graph->SetTrace1Scale(256);
                whole.Graph->SetTrace1Scale(256);
            }
            whole.Surface.Picture.fill(Qt::black);
            ++shown;
            const QImage before = scrolled.Surface.Picture.copy();
            const QRect changed = scrolled.Surface.RenderChanges();
            ASSERT_EQ(scrolled.Surface.Canvas(), whole.Surface.Canvas())
                << "after sample " << sample << ", showing " << shown;
            ASSERT_EQ(ChangedBounds(before, scrolled.Surface.Picture) | changed, changed)
                << "after sample " << sample << ", showing " << shown;
        }
    }
}

// Once the first screenful has rolled through (the points start on row 0, outside the rows a
// scroll may take), every showing of a roll scrolls.
TEST(RollScrolling, ARollOnEvenlySpacedPointsScrollsAtEveryShowing) {
    for (const int points : {251, 126}) {
        TRollingGraph graph(points);
        for (int i = 0; i < points; ++i) {
            graph.Roll(0, 0, true);
        }
        graph.Surface.Canvas();
        const int before = graph.Graph->Raster.Scrolls();
        for (int i = 0; i < 400; ++i) {
            graph.Roll((i % 40) * 10, -(i % 40) * 10, true);
            if (i % 4 == 3) {
                graph.Surface.Canvas();
            }
        }
        EXPECT_EQ(graph.Graph->Raster.Scrolls() - before, 100) << points << " points";
    }
}
