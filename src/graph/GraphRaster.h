#pragma once

// Puts a strip chart's draw on its picture: the grid, the zero line and both traces. A roll
// display moves its traces left by whole point spacings from one draw to the next, so when the
// new traces are the last ones moved on, the picture is scrolled instead of drawn anew: only
// the strips at both ends and the grid columns the traces slid across are drawn again. The
// pixels are those of a whole draw either way. Pictures are 32 bits a pixel.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

// One draw, as the graph records it.
struct TGraphDraw {
    bool Grid = false;
    int ZeroY = 0, ZeroX0 = 0, ZeroX1 = 0;  // the zero line, from ZeroX0 up to (not on) ZeroX1
    const QPoint* Trace1 = nullptr;
    const QPoint* Trace2 = nullptr;
    int Points = 0;  // 0: a bare grid
    QColor Trace1Colour, Trace2Colour;
};

class TGraphRaster {
public:
    // Puts `draw` on `image` and returns the part of it whose pixels may have changed (a scroll
    // changes only the rows the traces reach). `rollSteps` > 0 says the graph rolled that many
    // samples since the last call and drew nothing else: a hint to scroll, taken only after
    // checking it holds.
    QRect Render(QImage& image, const TGraphDraw& draw, int rollSteps);
    // How many renders scrolled, for measurement.
    int Scrolls() const { return ScrollCount; }

private:
    // The background of `draw` for a picture like `image`: border, grid and zero line.
    const QImage& Background(const TGraphDraw& draw, const QImage& image);
    void RenderWhole(QImage& image, const TGraphDraw& draw);
    // The shift in pixels that makes the last picture's traces the new ones; 0 when none does.
    int ScrollShift(const QImage& image, const TGraphDraw& draw, int rollSteps) const;
    // Returns the rows it changed.
    QRect Scroll(QImage& image, const TGraphDraw& draw, int shift);
    // Draws columns [x0, x1) of `draw` anew within `rows`, through the scratch picture.
    void RedrawColumns(QImage& image, const TGraphDraw& draw, int x0, int x1, const QRect& rows);
    void Remember(const QImage& image, const TGraphDraw& draw);

    // The background last made, and what it was made for.
    QImage BackgroundPicture;
    bool BackgroundGrid = false;
    int BackgroundZeroY = 0, BackgroundZeroX0 = 0, BackgroundZeroX1 = 0;
    // Columns of the background numbered by their pixels: equal numbers, equal columns.
    std::vector<int> ColumnKind;
    QImage Scratch;
    // The last draw put on the picture, and the picture it left (to tell it from a picture
    // changed since by someone else).
    std::vector<QPoint> Last1, Last2;
    QColor LastColour1, LastColour2;
    bool LastGrid = false;
    int LastZeroY = 0;
    qint64 LastPicture = 0;
    int ScrollCount = 0;
};
