/*
 * Draws a memo's newest lines at positions measured once from the text box. `Measure` must succeed
 * before `Fits` can hold, and `Paint` relies on both, as it checks nothing itself.
 */
#include "app/widgets/MemoTail.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

void TMemoTail::Measure(const QPlainTextEdit& edit, const TMemoLines& lines) {
    Measured = false;
    const QTextDocument* document = edit.document();
    const QTextBlock top = edit.cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock next = top.next();
    // Three closed lines make four blocks, so three are held.
    const int held = document->blockCount() - 1;  // the last block is the empty one after a break
    const bool closed = document->lastBlock().length() == 1;
    if (!closed || held != int(lines.Mark().End - lines.Mark().First) || top.blockNumber() == 0 ||
        !next.isValid()) {
        return;
    }
    const QRect topLine = edit.cursorRect(QTextCursor(top));
    Pitch = edit.cursorRect(QTextCursor(next)).top() - topLine.top();
    // `drawText` places text by its baseline, hence the ascent added to the line's top.
    Origin = QPointF(topLine.left(), topLine.top() + QFontMetricsF(edit.font()).ascent());
    // With 100 lines held and block 80 on top, 20 are shown, and `Paint` draws the last 20.
    Shown = uint64_t(held - top.blockNumber());
    Viewport = edit.viewport()->size();
    Font = edit.font();
    Measured = Pitch > 0;
}

bool TMemoTail::Fits(const QPlainTextEdit& edit, const TMemoLines& lines) const {
    const TMemoLines::TMark mark = lines.Mark();
    // Strictly more lines than shown, so at least one stays above the view, as when measured.
    return Measured && mark.End - mark.First > Shown && edit.viewport()->size() == Viewport &&
           edit.font() == Font && edit.horizontalScrollBar()->value() == 0;
}

void TMemoTail::Paint(QPainter& painter, const QPlainTextEdit& edit,
                      const TMemoLines& lines) const {
    painter.setFont(Font);
    painter.setPen(edit.palette().color(QPalette::Text));
    const uint64_t end = lines.Mark().End;
    QPointF at = Origin;
    for (uint64_t number = end - Shown; number < end; ++number) {
        painter.drawText(at, lines.Line(number));
        at.ry() += Pitch;
    }
}
