#include "graph/GraphRaster.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

const QColor GridFill(192, 192, 192);
const QColor GridPen(128, 128, 128);

// Columns either side of a strip drawn anew, and points beyond it: the ends of the part of a
// trace drawn there (where a polyline starts or stops) fall outside the strip.
constexpr int StripMargin = 2;

// A 1-pixel line along a row or a column that includes its start and excludes its end.
void HorizontalLine(QPainter& painter, int x0, int x1, int y) {
    if (x1 > x0) {
        painter.fillRect(x0, y, x1 - x0, 1, GridPen);
    } else if (x1 < x0) {
        painter.fillRect(x1 + 1, y, x0 - x1, 1, GridPen);
    }
}

void VerticalLine(QPainter& painter, int x, int y0, int y1) {
    painter.fillRect(x, y0, 1, y1 - y0, GridPen);
}

// A 2-pixel polyline as three 1-pixel ones, each shifted by one pixel of a small L-shaped brush
// (here, left, up): as thick as a 2-pixel pen along rows and columns, and a tenth of the cost
// of Qt's wide-pen stroker on a jagged trace.
void DrawWideLine(QPainter& painter, const QPoint* points, int count, const QColor& colour) {
    painter.setPen(QPen(colour, 1));
    for (const QPoint offset : {QPoint(0, 0), QPoint(-1, 0), QPoint(0, -1)}) {
        painter.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
        painter.drawPolyline(points, count);
    }
    painter.resetTransform();
}

// Trace 2 lies over trace 1.
void DrawTraces(QPainter& painter, const TGraphDraw& draw, int first, int count) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawWideLine(painter, draw.Trace1 + first, count, draw.Trace1Colour);
    DrawWideLine(painter, draw.Trace2 + first, count, draw.Trace2Colour);
}

// Columns from one point to the next (evenly spaced whenever a scroll is taken).
int PointSpacing(const TGraphDraw& draw) {
    return draw.Trace1[1].x() - draw.Trace1[0].x();
}

QRgb* Row(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

const QRgb* Row(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Copies columns [x0, x1) of rows [y0, y1] of `from` to `to`, of one size and format.
void CopyColumns(const QImage& from, QImage& to, int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        std::memcpy(Row(to, y) + x0, Row(from, y) + x0, size_t(x1 - x0) * sizeof(QRgb));
    }
}

bool ColumnsEqual(const QImage& image, int a, int b) {
    for (int y = 0; y < image.height(); ++y) {
        if (Row(image, y)[a] != Row(image, y)[b]) {
            return false;
        }
    }
    return true;
}

}  // namespace

QRect TGraphRaster::Render(QImage& image, const TGraphDraw& draw, int rollSteps) {
    QRect changed = image.rect();
    if (const int shift = ScrollShift(image, draw, rollSteps); shift > 0) {
        changed = Scroll(image, draw, shift);
        ++ScrollCount;
    } else {
        RenderWhole(image, draw);
    }
    Remember(image, draw);
    return changed;
}

const QImage& TGraphRaster::Background(const TGraphDraw& draw, const QImage& image) {
    const QSize size = image.size();
    if (BackgroundPicture.size() == size && BackgroundPicture.format() == image.format() &&
        BackgroundGrid == draw.Grid && BackgroundZeroY == draw.ZeroY &&
        BackgroundZeroX0 == draw.ZeroX0 && BackgroundZeroX1 == draw.ZeroX1) {
        return BackgroundPicture;
    }
    QImage& picture = BackgroundPicture;
    picture = QImage(size, image.format());
    const int w = size.width();
    const int h = size.height();
    picture.fill(GridFill);
    {
        QPainter painter(&picture);
        VerticalLine(painter, 0, 0, h);
        VerticalLine(painter, w - 1, 0, h);
        HorizontalLine(painter, 0, w, 0);
        HorizontalLine(painter, 0, w, h - 1);
        if (draw.Grid) {
            for (int i = 1; i <= 9; ++i) {
                VerticalLine(painter, i * w / 10, 0, h);
            }
            for (int i = 1; i <= 7; ++i) {
                HorizontalLine(painter, 0, w, i * h / 8);
            }
        }
        HorizontalLine(painter, draw.ZeroX0, draw.ZeroX1, draw.ZeroY);
    }
    BackgroundGrid = draw.Grid;
    BackgroundZeroY = draw.ZeroY;
    BackgroundZeroX0 = draw.ZeroX0;
    BackgroundZeroX1 = draw.ZeroX1;
    // A handful of kinds (plain, grid line, ends of the zero line), each compared in full.
    std::vector<int> firstOfKind;
    ColumnKind.assign(size_t(w), 0);
    for (int x = 0; x < w; ++x) {
        const auto same = std::find_if(firstOfKind.begin(), firstOfKind.end(),
                                       [&](int first) { return ColumnsEqual(picture, first, x); });
        ColumnKind[size_t(x)] = int(same - firstOfKind.begin());
        if (same == firstOfKind.end()) {
            firstOfKind.push_back(x);
        }
    }
    return picture;
}

void TGraphRaster::RenderWhole(QImage& image, const TGraphDraw& draw) {
    CopyColumns(Background(draw, image), image, 0, image.width(), 0, image.height() - 1);
    if (draw.Points > 0) {
        QPainter painter(&image);
        DrawTraces(painter, draw, 0, draw.Points);
    }
}

// Scrolling gives a whole draw's pixels when the new traces are the last ones moved left by
// whole point spacings, every point evenly spaced, on the same background, and no trace pixel
// leaves the picture at the top or bottom (where clipping would make it differ): the brush
// reaches one row above a point, and a line may take one row below its lowest end. A trace
// colour that is also a background colour could not be told from the background.
int TGraphRaster::ScrollShift(const QImage& image, const TGraphDraw& draw, int rollSteps) const {
    const int n = draw.Points;
    const int w = image.width();
    const int h = image.height();
    if (rollSteps <= 0 || n < 2 || rollSteps >= n || int(Last1.size()) != n ||
        image.cacheKey() != LastPicture || draw.Grid != LastGrid || draw.ZeroY != LastZeroY ||
        draw.ZeroX0 > 0 || draw.ZeroX1 < w || draw.Trace1Colour != LastColour1 ||
        draw.Trace2Colour != LastColour2) {
        return 0;
    }
    for (const QColor& colour : {draw.Trace1Colour, draw.Trace2Colour}) {
        if (colour == GridFill || colour == GridPen) {
            return 0;
        }
    }
    const int dx = PointSpacing(draw);
    const int shift = rollSteps * dx;
    if (dx < 1 || (n - 1) * dx >= w || shift > w / 2) {
        return 0;
    }
    const auto inside = [&](const QPoint& p, int i) {
        return p.x() == i * dx && p.y() >= 1 && p.y() <= h - 2;
    };
    for (int i = 0; i < n; ++i) {
        if (!inside(draw.Trace1[i], i) || !inside(draw.Trace2[i], i) || !inside(Last1[i], i) ||
            !inside(Last2[i], i)) {
            return 0;
        }
    }
    for (int i = 0; i + rollSteps < n; ++i) {
        if (draw.Trace1[i].y() != Last1[i + rollSteps].y() ||
            draw.Trace2[i].y() != Last2[i + rollSteps].y()) {
            return 0;
        }
    }
    return shift;
}

// Every row with trace pixels moves left; a moved pixel that was background becomes the background
// of its new column where the two columns differ (the grid does not move). The strips at both ends
// are drawn anew: on the left where the first segment was cut off, on the right the new segments.
QRect TGraphRaster::Scroll(QImage& image, const TGraphDraw& draw, int shift) {
    const QImage& background = Background(draw, image);
    const int w = image.width();
    std::vector<int> changed;
    for (int x = 0; x + shift < w; ++x) {
        if (ColumnKind[size_t(x)] != ColumnKind[size_t(x + shift)]) {
            changed.push_back(x);
        }
    }
    // Rows no trace reaches, before or after, hold the background and keep it.
    int top = image.height();
    int bottom = -1;
    for (const QPoint* points : std::initializer_list<const QPoint*>{Last1.data(), Last2.data(),
                                                                     draw.Trace1, draw.Trace2}) {
        const auto [low, high] = std::minmax_element(
            points, points + draw.Points, [](QPoint a, QPoint b) { return a.y() < b.y(); });
        // The brush reaches one row up; a line may take one row below its lowest end.
        top = std::min(top, low->y() - 1);
        bottom = std::max(bottom, high->y() + 1);
    }
    for (int y = top; y <= bottom; ++y) {
        QRgb* row = Row(image, y);
        const QRgb* back = Row(background, y);
        std::memmove(row, row + shift, size_t(w - shift) * sizeof(QRgb));
        for (const int x : changed) {
            if (row[x] == back[x + shift]) {
                row[x] = back[x];
            }
        }
    }
    const QRect rows(0, top, w, bottom - top + 1);
    const int dx = PointSpacing(draw);
    const int firstNew = draw.Points - 1 - shift / dx;
    RedrawColumns(image, draw, 0, std::min(w, dx + StripMargin), rows);
    RedrawColumns(image, draw, std::max(0, firstNew * dx - StripMargin), w, rows);
    return rows;
}

void TGraphRaster::RedrawColumns(QImage& image, const TGraphDraw& draw, int x0, int x1,
                                 const QRect& rows) {
    const QImage& background = Background(draw, image);
    if (Scratch.size() != image.size() || Scratch.format() != image.format()) {
        Scratch = QImage(image.size(), image.format());
    }
    CopyColumns(background, Scratch, x0, x1, rows.top(), rows.bottom());
    const int dx = PointSpacing(draw);
    const int first = std::max(0, (x0 - StripMargin) / dx - StripMargin);
    const int last = std::min(draw.Points - 1, (x1 + StripMargin) / dx + StripMargin);
    {
        QPainter painter(&Scratch);
        DrawTraces(painter, draw, first, last - first + 1);
    }
    CopyColumns(Scratch, image, x0, x1, rows.top(), rows.bottom());
}

void TGraphRaster::Remember(const QImage& image, const TGraphDraw& draw) {
    Last1.assign(draw.Trace1, draw.Trace1 + draw.Points);
    Last2.assign(draw.Trace2, draw.Trace2 + draw.Points);
    LastColour1 = draw.Trace1Colour;
    LastColour2 = draw.Trace2Colour;
    LastGrid = draw.Grid;
    LastZeroY = draw.ZeroY;
    LastPicture = image.cacheKey();
}
