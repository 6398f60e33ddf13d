/*
 * Paints the label's text in two pieces, the first letter and what follows the spaces, parted by
 * the width GapLetter has in this label's font.
 */
#include "app/widgets/TitleLabel.h"

#include <QPainter>

TTitleLabel::TTitleLabel(const QString& text, const QString& gapLetter, QWidget* parent)
    : QLabel(text, parent), GapLetter(gapLetter) {}

void TTitleLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetricsF metrics(font());
    const QString shown = text();
    // For "A  BC" this stops at 3, giving "A" and "BC"; with no space it stays 1 and no gap is
    // added.
    qsizetype gapEnd = 1;
    while (gapEnd < shown.size() && shown[gapEnd] == u' ') {
        ++gapEnd;
    }
    const qreal gapWidth = gapEnd > 1 ? metrics.horizontalAdvance(GapLetter) : 0;
    const QPointF baseline(contentsRect().left(), contentsRect().top() + metrics.ascent());
    painter.drawText(baseline, shown.left(1));
    painter.drawText(baseline + QPointF(metrics.horizontalAdvance(shown.left(1)) + gapWidth, 0),
                     shown.mid(gapEnd));
}
