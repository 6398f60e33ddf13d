/*
 * Paints the parts of a block diagram straight onto the caller's painter, in the caller's
 * coordinates. Signal names, signs and block labels go through TMathText, which parses and
 * measures the markup on every call, while captions, titles and word blocks use Qt's own text
 * layout. Pen, brush and font changes are wrapped in save and restore, so calls affect one another
 * only by painting over what is already there.
 */
#include "app/diagrams/DiagramKit.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "app/diagrams/MathText.h"

namespace diagram {

namespace {

// Flat caps end a line exactly at its last point, and mitre joins keep the corners of boxes and
// bent wires sharp.
QPen InkPen(qreal width = 1.4) {
    QPen pen(Qt::black, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QFont WordFont(qreal pointSize, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// Builds a filled triangle 9 long and 7.2 wide, turned to the direction of the last segment. From
// (0, 0) to (100, 0) its corners are (100, 0), (91, 3.6) and (91, -3.6).
void ArrowHead(QPainter& painter, QPointF from, QPointF tip) {
    const qreal angle = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const qreal length = 9, halfWidth = 3.6;
    const QPointF back(tip.x() - length * std::cos(angle), tip.y() - length * std::sin(angle));
    const QPointF side(-halfWidth * std::sin(angle), halfWidth * std::cos(angle));
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back + side);
    head.lineTo(back - side);
    head.closeSubpath();
    painter.fillPath(head, Qt::black);
}

}  // namespace

void Block(QPainter& painter, const QRectF& box, const QString& label) {
    painter.save();
    painter.setPen(InkPen(1.6));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.restore();
    // Drawn after restore, so the label takes its colour from the caller's pen. WordBlock passes
    // an empty label to get the bare box.
    if (!label.isEmpty()) {
        TMathText(label, SignalSize + 2, ScriptSize + 1).DrawCentred(painter, box.center());
    }
}

void WordBlock(QPainter& painter, const QRectF& box, const QString& words) {
    Block(painter, box, QString());
    painter.save();
    painter.setFont(WordFont(9, false));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, words);
    painter.restore();
}

void Caption(QPainter& painter, QPointF centre, const QString& text, bool bold) {
    painter.save();
    painter.setFont(WordFont(bold ? 10 : 8, bold));
    painter.setPen(bold ? Qt::black : QColor(70, 70, 70));
    const QRectF area(centre.x() - 150, centre.y() - 12, 300, 24);
    painter.drawText(area, Qt::AlignCenter, text);
    painter.restore();
}

void Title(QPainter& painter, QPointF topLeft, const QString& text) {
    painter.save();
    painter.setFont(WordFont(10, true));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(topLeft, QSizeF(400, 24)), Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

void Wire(QPainter& painter, std::initializer_list<QPointF> points, bool arrow) {
    painter.save();
    painter.setPen(InkPen());
    painter.setBrush(Qt::NoBrush);
    const QPointF* p = points.begin();
    QPolygonF line(points.size());
    for (int i = 0; i < line.size(); ++i) {
        line[i] = p[i];
    }
    if (arrow && line.size() >= 2) {
        // Stop the line inside the arrowhead so its end does not blunt the tip.
        const QPointF tip = line.last();
        const QPointF from = line[line.size() - 2];
        const QLineF last(from, tip);
        QPolygonF shortened = line;
        // Pulls the end back 6 units, within the 9 of the head: a last segment of 60 is drawn to
        // 0.9 of its length. The inner max avoids dividing by zero, and the outer one keeps a
        // segment shorter than 6 from running backwards.
        shortened.last() = last.pointAt(std::max(0.0, 1.0 - 6.0 / std::max(1.0, last.length())));
        painter.drawPolyline(shortened);
        ArrowHead(painter, from, tip);
    } else {
        painter.drawPolyline(line);
    }
    painter.restore();
}

void Dot(QPainter& painter, QPointF at) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(at, 2.8, 2.8);
    painter.restore();
}

void Junction(QPainter& painter, QPointF centre, qreal radius) {
    painter.save();
    painter.setPen(InkPen(1.6));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void Sign(QPainter& painter, QPointF at, const QString& sign) {
    TMathText(sign, SignalSize + 1, ScriptSize).DrawCentred(painter, at);
}

void Multiplier(QPainter& painter, QPointF centre, qreal radius) {
    Junction(painter, centre, radius);
    painter.save();
    painter.setPen(InkPen(1.4));
    // The offset along each axis that puts the ends of the cross on the circle: radius 10 gives
    // about 7.07.
    const qreal d = radius * M_SQRT1_2;
    painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
    painter.drawLine(centre + QPointF(-d, d), centre + QPointF(d, -d));
    painter.restore();
}

void Frame(QPainter& painter, const QRectF& box) {
    painter.save();
    QPen pen(QColor(70, 70, 70), 1.0, Qt::DashLine);
    painter.setPen(pen);
    // No fill, so blocks painted before the frame stay visible.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.restore();
}

void Signal(QPainter& painter, QPointF centre, const QString& markup) {
    TMathText(markup, SignalSize, ScriptSize).DrawCentred(painter, centre);
}

}  // namespace diagram
