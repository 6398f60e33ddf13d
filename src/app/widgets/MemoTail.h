#pragma once

// The newest lines of a memo drawn straight onto a plain text box's viewport, where and as the
// box itself draws them when its view is at the end. While lines stream in faster than anyone
// reads them, this spares the box an edit, a layout and a paint of its text every frame; the
// box's own text catches up a few times a second and whenever the operator reaches for it.

#include <QFont>
#include <QPointF>
#include <QSize>
#include <cstdint>

#include "graph/MemoLines.h"

class QPainter;
class QPlainTextEdit;

class TMemoTail {
public:
    // Takes the places of the lines `edit` shows now. Valid only when the box holds exactly
    // `lines`' text, every line closed, and its view shows the newest line with lines above it.
    void Measure(const QPlainTextEdit& edit, const TMemoLines& lines);
    // Forgets the places: the next frames go through the box again.
    void Forget() { Measured = false; }
    // True when `lines` can be drawn in `edit` from the places taken: the box looks as then,
    // and enough lines are held to fill the view from the top.
    bool Fits(const QPlainTextEdit& edit, const TMemoLines& lines) const;

    // Draws `lines`' newest lines as `edit` would, on its viewport's background.
    void Paint(QPainter& painter, const QPlainTextEdit& edit, const TMemoLines& lines) const;

private:
    bool Measured = false;
    uint64_t Shown = 0;  // how many lines the view shows from its top line to the newest
    QPointF Origin;      // the top line's baseline start, in viewport pixels
    qreal Pitch = 0;     // from one line to the next
    QSize Viewport;      // the view's size then
    QFont Font;          // the box's font then
};
