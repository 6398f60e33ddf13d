#include "app/widgets/CachedGroupBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

// The title is always drawn by the style: text drawn over transparency is smoothed
// differently from text drawn in place.
void TCachedGroupBox::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatio();
    if (Drawn.isNull()) {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        Title = style()
                    ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this)
                    .adjusted(-2, -2, 2, 2);
        Drawn = QPixmap(size() * ratio);
        Drawn.setDevicePixelRatio(ratio);
        Drawn.fill(Qt::transparent);
        QStylePainter painter(&Drawn, this);
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }
    if (event->region().intersects(Title)) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawPixmap(area, Drawn,
                       QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

// Enabled state, palette, font and style all change how the box looks.
void TCachedGroupBox::changeEvent(QEvent* event) {
    Drawn = QPixmap();
    QGroupBox::changeEvent(event);
}

void TCachedGroupBox::resizeEvent(QResizeEvent* event) {
    Drawn = QPixmap();
    QGroupBox::resizeEvent(event);
}
