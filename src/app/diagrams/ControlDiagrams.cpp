// The pictures of the Control page's velocity and position views.

#include <QPainter>

#include "app/diagrams/DiagramKit.h"
#include "app/diagrams/Diagrams.h"

using namespace diagram;

// Draws two fixed-coordinate block diagrams with the DiagramKit helpers; the area argument is
// unnamed and plays no part in the layout. Both pictures are set out around the height y of their
// forward path, and wires run from edge to edge of the blocks so that arrowheads touch the
// outlines. Signal names sit 13 units above the wires, near the middle of the free stretch. The
// functions keep no state and only paint.
void DrawRoverDiagram(QPainter& painter, const QRectF&) {
    // The lower part of the picture lies under the manual velocity box; draw above it.
    const qreal y = 60;
    const QRectF rover(252, y - 24, 82, 48);
    Caption(painter, QPointF(rover.center().x(), rover.top() - 11), QStringLiteral("Rover"));
    Block(painter, rover, QStringLiteral("M(s)"));
    Wire(painter, {QPointF(120, y), rover.topLeft() + QPointF(0, 24)});
    Signal(painter, QPointF(186, y - 13), QStringLiteral("F(s)"));
    Wire(painter, {rover.topRight() + QPointF(0, 24), QPointF(466, y)});
    Signal(painter, QPointF(400, y - 13), QStringLiteral("V(s)"));
    Caption(painter, QPointF(186, y + 13), QStringLiteral("motor drive"));
    Caption(painter, QPointF(400, y + 13), QStringLiteral("velocity"));
}

void DrawControllerDiagram(QPainter& painter, const QRectF&) {
    const qreal y = 56;  // the forward path, through the middle of the G(s) button
    const QPointF sum(112, y);
    const qreal r = 10;
    // The blocks under GBtn (174, 34, 59 x 45) and HBtn (265, 122, 58 x 45).
    const QRectF g(174, 34, 59, 45), m(300, 34, 59, 45), integrator(426, 34, 59, 45);
    const QRectF h(265, 122, 58, 45);
    // The loop branches off between the integrator's right edge at 485 and the output arrow's tip
    // at 574. The return path runs at the middle of H(s), 122 + 45 / 2 = 144.5.
    const qreal branch = 530, feedbackY = h.center().y();

    // Ends on the circle's left edge, 112 - 10 = 102, not at its centre, so the arrowhead stays
    // clear of the junction's white fill.
    Wire(painter, {QPointF(14, y), sum - QPointF(r, 0)});
    Signal(painter, QPointF(48, y - 13), QStringLiteral("R(s)"));
    Junction(painter, sum, r);
    Sign(painter, sum + QPointF(-17, -12), QStringLiteral("+"));
    Sign(painter, sum + QPointF(12, 18), QStringLiteral("-"));

    Wire(painter, {sum + QPointF(r, 0), QPointF(g.left(), y)});
    Signal(painter, QPointF(150, y - 13), QStringLiteral("E(s)"));
    Block(painter, g, QStringLiteral("G(s)"));
    Caption(painter, QPointF(g.center().x(), g.top() - 10), QStringLiteral("Controller"));

    Wire(painter, {QPointF(g.right(), y), QPointF(m.left(), y)});
    Signal(painter, QPointF((g.right() + m.left()) / 2, y - 13), QStringLiteral("F(s)"));
    Block(painter, m, QStringLiteral("M(s)"));
    Caption(painter, QPointF(m.center().x(), m.top() - 10), QStringLiteral("Rover"));

    Wire(painter, {QPointF(m.right(), y), QPointF(integrator.left(), y)});
    Signal(painter, QPointF((m.right() + integrator.left()) / 2, y - 13), QStringLiteral("V(s)"));
    Block(painter, integrator, QStringLiteral("\\frac{1}{s}"));
    Caption(painter, QPointF(integrator.center().x(), integrator.top() - 10),
            QStringLiteral("Integrator"));

    Wire(painter, {QPointF(integrator.right(), y), QPointF(574, y)});
    Signal(painter, QPointF(553, y - 13), QStringLiteral("C(s)"));
    Dot(painter, QPointF(branch, y));

    Wire(painter, {QPointF(branch, y), QPointF(branch, feedbackY), QPointF(h.right(), feedbackY)});
    Block(painter, h, QStringLiteral("H(s)"));
    Caption(painter, QPointF(h.center().x(), h.bottom() + 11), QStringLiteral("Controller"));
    // Leaves H(s) on the left, turns up under the junction and ends at its bottom edge, y = 66,
    // beside the minus sign of that input.
    Wire(painter, {QPointF(h.left(), feedbackY), QPointF(sum.x(), feedbackY), sum + QPointF(0, r)});
}
