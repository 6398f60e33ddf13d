/*
 * Paints the button pictures and the program picture with QPainter, so no image files are loaded.
 * The button icons pass a drawing function to SmallIcon, which owns the pixmap and painter and
 * wraps the result in a QIcon; ProgramPixmap sets up its own at the size asked for. Later shapes
 * cover earlier ones, so the order of the drawing calls matters.
 */
#include "app/diagrams/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// A 16 x 16 picture on a transparent background.
QIcon SmallIcon(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Painting must be finished before the pixmap is handed on to the icon.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

QIcon StartIcon() {
    return SmallIcon([](QPainter& painter) {
        QPainterPath play;
        play.moveTo(4, 2.5);
        play.lineTo(13.5, 8);
        play.lineTo(4, 13.5);
        play.closeSubpath();
        painter.setPen(QPen(QColor(0, 90, 0), 1));
        painter.setBrush(QColor(40, 170, 40));
        painter.drawPath(play);
    });
}

QIcon StopIcon() {
    return SmallIcon([](QPainter& painter) {
        painter.setPen(QPen(QColor(120, 0, 0), 1));
        painter.setBrush(QColor(210, 30, 30));
        // With the one-wide pen, an edge at 3.5 covers 3 to 4, a whole pixel, so straight sides
        // stay sharp under antialiasing.
        painter.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1, 1);
    });
}

QIcon ClearIcon() {
    return SmallIcon([](QPainter& painter) {
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(2.5, 1.5, 9, 12));
        painter.setPen(QPen(QColor(150, 150, 150), 1));
        // Gives lines at 4.5, 7 and 9.5; 12 is already excluded.
        for (qreal y = 4.5; y < 12; y += 2.5) {
            painter.drawLine(QPointF(4.5, y), QPointF(9.5, y));
        }
        painter.setPen(QPen(QColor(200, 20, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8, 8), QPointF(14, 14));
        painter.drawLine(QPointF(14, 8), QPointF(8, 14));
    });
}

QIcon SaveIcon() {
    return SmallIcon([](QPainter& painter) {
        painter.setPen(QPen(QColor(20, 30, 90), 1));
        painter.setBrush(QColor(50, 80, 170));
        QPainterPath disk;
        disk.moveTo(1.5, 1.5);
        disk.lineTo(12, 1.5);
        disk.lineTo(14.5, 4);
        disk.lineTo(14.5, 14.5);
        disk.lineTo(1.5, 14.5);
        disk.closeSubpath();
        painter.drawPath(disk);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 230, 230));
        painter.drawRect(QRectF(4, 2, 7, 4.5));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(3.5, 9, 9, 5));
        painter.setBrush(QColor(20, 30, 90));
        painter.drawRect(QRectF(8.5, 2.5, 1.5, 3));
    });
}

QPixmap ProgramPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything below is laid out on a 32 x 32 grid; size 64 doubles coordinates and pen widths
    // alike.
    painter.scale(size / 32.0, size / 32.0);
    // Radio mast with its waves.
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.drawLine(QPointF(22, 16), QPointF(22, 5));
    painter.setPen(QPen(QColor(0, 120, 215), 1.3));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Both arcs
    // are centred on the mast's tip at (22, 5): this one spans 20 to 160 degrees, the next 30 to
    // 150.
    painter.drawArc(QRectF(17, 0, 10, 10), 20 * 16, 140 * 16);
    painter.drawArc(QRectF(14, -3, 16, 16), 30 * 16, 120 * 16);
    // Body.
    painter.setPen(QPen(QColor(90, 40, 0), 1));
    painter.setBrush(QColor(235, 140, 30));
    painter.drawRoundedRect(QRectF(3.5, 14.5, 25, 9), 2, 2);
    painter.setBrush(QColor(160, 210, 255));
    painter.drawRect(QRectF(7.5, 16.5, 6, 4));
    // Wheels.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(50, 50, 50));
    // The wheels reach up to 22.4, over the body's lower edge at 23.5, so they must be painted
    // after it.
    for (qreal x : {8.0, 16.0, 24.0}) {
        painter.drawEllipse(QPointF(x, 26), 3.6, 3.6);
    }
    painter.setBrush(QColor(180, 180, 180));
    for (qreal x : {8.0, 16.0, 24.0}) {
        painter.drawEllipse(QPointF(x, 26), 1.2, 1.2);
    }
    painter.end();
    return pixmap;
}
