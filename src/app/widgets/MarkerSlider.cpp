/*
 * Lets QSlider paint itself, then draws the marks on top, placed by the same style geometry as the
 * handle.
 */
#include "app/widgets/MarkerSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

TMarkerSlider::TMarkerSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void TMarkerSlider::SetMarks(std::vector<int> values) {
    Values = std::move(values);
    update();
}

// A small orange triangle under the groove for each mark, where the handle's centre would be.
void TMarkerSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    if (Values.empty()) {
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's left edge travels only this far, so half its width is added below to reach its
    // centre. With a groove 200 wide, a handle 10 wide and a range of 0 to 100, value 50 gives 95
    // + 5 = 100, the groove's middle.
    const int span = groove.width() - handle.width();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 120, 0));
    for (const int value : Values) {
        const int x = groove.left() + handle.width() / 2 +
                      QStyle::sliderPositionFromValue(minimum(), maximum(), value, span);
        const int y = height() - 1;
        const QPoint corners[] = {{x, y - 5}, {x - 4, y}, {x + 4, y}};
        painter.drawPolygon(corners, 3);
    }
}
