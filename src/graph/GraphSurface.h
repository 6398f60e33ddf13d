#pragma once

// What a strip chart draws on and writes to, without knowing the widgets behind them.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class TMyGraph;

// The picture of a strip chart. A graph draw only records what to draw and calls
// CanvasChanged(); the graph rasterises its last draw when the picture is looked at: through
// Canvas(), which a paint event and a test use alike, or RenderChanges().
class TGraphSurface {
public:
    virtual ~TGraphSurface() = default;
    QImage& Canvas();                  // the W x H picture, up to date with the last draw
    QRect RenderChanges();             // brings it up to date; the part that changed
    virtual QImage& Pixels() = 0;      // the stored pixels, as last rendered
    virtual void CanvasChanged() = 0;  // a draw finished: show it at the next frame

    TMyGraph* Graph = nullptr;  // the graph drawing here (set by the graph); not owned
};

// The acquisition memo as the graphs use it: whole lines, oldest first.
class TGraphMemo {
public:
    virtual ~TGraphMemo() = default;
    virtual void Clear() = 0;
    virtual void AppendLine(const QString& line) = 0;
    virtual int LineCount() const = 0;
    virtual void RemoveFirstLine() = 0;
    // The roll display's step: appends the line, then removes the first line once when the memo
    // holds more than `maxLines`. A memo may do both in one change.
    virtual void RollLine(const QString& line, int maxLines);
    // The same step with the line of a sample pair (SampleLine). A memo may write the line
    // only when it is read.
    virtual void RollSamples(double trace1, double trace2, int maxLines);
    // Empties the memo and appends these lines, in one step.
    virtual void ReplaceLines(const QStringList& lines) = 0;
};
