/*
 * Measures its markup once, at construction, sizes the widget to the result and paints the formula
 * centred in the palette's text colour.
 */
#include "app/diagrams/FormulaView.h"

#include <QPainter>
#include <cmath>

TFormulaView::TFormulaView(const QString& markup, qreal pointSize, qreal scriptSize,
                           QWidget* parent, int margin)
    : QWidget(parent), Formula(markup, pointSize, scriptSize), Margin(margin) {
    resize(sizeHint());
}

QSize TFormulaView::sizeHint() const {
    // Rounded up so that a fraction of a pixel is not cut off: width 40.2 with margin 2 gives 41 +
    // 4 = 45.
    return QSize(static_cast<int>(std::ceil(Formula.Width())) + 2 * Margin,
                 static_cast<int>(std::ceil(Formula.Height())) + 2 * Margin);
}

void TFormulaView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    Formula.DrawCentred(painter, QRectF(rect()).center());
}
