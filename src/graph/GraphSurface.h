#pragma once

// What a strip chart draws on and writes to, without knowing the widgets behind them.

#include <QImage>
#include <QString>

class TGraphSurface {
public:
    virtual ~TGraphSurface() = default;
    virtual QImage& Canvas() = 0;      // the W x H picture
    virtual void CanvasChanged() = 0;  // a draw finished: show it at the next paint
};

// The acquisition memo as the graphs use it: whole lines, oldest first.
class TGraphMemo {
public:
    virtual ~TGraphMemo() = default;
    virtual void Clear() = 0;
    virtual void AppendLine(const QString& line) = 0;
    virtual int LineCount() const = 0;
    virtual void RemoveFirstLine() = 0;
};
