// The three pictures of the receiver on the Comms page.

#include <QPainter>
#include <QPainterPath>

#include "app/diagrams/DiagramKit.h"
#include "app/diagrams/Diagrams.h"

using namespace diagram;

namespace {

// A lowpass block: its magnitude response, crossed by the arrow that marks it tunable.
void TunableLowpass(QPainter& painter, const QRectF& box) {
    Block(painter, box, QString());
    // Insets the box by 16 at the sides and 9 above and below: the 106 by 40 box at (176, 23)
    // leaves a plot from x 192 to 266 and y 32 to 54.
    const QRectF plot = box.adjusted(16, 9, -16, -9);
    painter.save();
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // Both control points of the curve share one x. The first is level with the flat part, so the
    // curve leaves it without a kink; the second lies near the axis, so the curve runs out almost
    // level. In a plot 74 wide from x 192, the bend starts near 225 and ends near 259.
    QPainterPath response;
    response.moveTo(plot.left(), plot.top() + 6);
    response.lineTo(plot.left() + plot.width() * 0.45, plot.top() + 6);
    response.cubicTo(plot.left() + plot.width() * 0.62, plot.top() + 6,
                     plot.left() + plot.width() * 0.62, plot.bottom() - 2,
                     plot.left() + plot.width() * 0.9, plot.bottom() - 1);
    painter.setPen(QPen(Qt::black, 1.4));
    painter.drawPath(response);
    // Gives back the caller's pen before the arrow, which starts below the box and ends above it.
    painter.restore();
    Wire(painter, {box.bottomLeft() + QPointF(10, 6), box.topRight() + QPointF(-10, -6)});
}

}  // namespace

// The rectangle passed in is ignored: all positions are fixed image coordinates, so the picture
// does not scale with its widget and its blocks stay under their buttons.
void DrawReceiverDiagram(QPainter& painter, const QRectF&) {
    // Blocks under DemodBtn (353, 5), PLLBtn (104, 120) and PSBtn (272, 119), in image
    // coordinates (the image lies at (6, 4) on its panel).
    const QRectF lowpass(176, 23, 106, 40), demodulator(353, 5, 102, 76);
    const QRectF pll(104, 120, 69, 77), shifter(272, 119, 70, 79);
    // One block fixes the height of each row: 5 + 76 / 2 = 43 for the upper and 120 + 77 / 2 =
    // 158.5 for the lower. The lowpass and the shifter have the same centres, so the wires meet
    // them at mid-height; if one block of a row moves, its partner must follow.
    const qreal top = demodulator.center().y(), bottom = pll.center().y();

    Wire(painter, {QPointF(14, top), QPointF(lowpass.left(), top)});
    Signal(painter, QPointF(44, top - 13), QStringLiteral("r(t)"));
    TunableLowpass(painter, lowpass);
    Caption(painter, QPointF(lowpass.center().x(), lowpass.top() - 10),
            QStringLiteral("Tunable lowpass filter"));
    Wire(painter, {QPointF(lowpass.right() + 8, top), QPointF(demodulator.left(), top)});
    WordBlock(painter, demodulator, QStringLiteral("Coherent\ndemodulator"));
    Wire(painter, {QPointF(demodulator.right(), top), QPointF(574, top)});
    Signal(painter, QPointF(520, top - 13), QStringLiteral("m_1(t) + m_2(t)"));

    Wire(painter, {QPointF(14, bottom), QPointF(pll.left(), bottom)});
    Signal(painter, QPointF(44, bottom - 13), QStringLiteral("l(t)"));
    WordBlock(painter, pll, QStringLiteral("PLL"));
    Wire(painter, {QPointF(pll.right(), bottom), QPointF(shifter.left(), bottom)});
    WordBlock(painter, shifter, QStringLiteral("Phase shifter"));
    const qreal lo = demodulator.center().x();
    // Runs right along the lower row to x 404, then turns up into the middle of the demodulator's
    // bottom edge at y 81.
    Wire(painter, {QPointF(shifter.right(), bottom), QPointF(lo, bottom),
                   QPointF(lo, demodulator.bottom())});
    Caption(painter, QPointF(lo + 52, (bottom + demodulator.bottom()) / 2),
            QStringLiteral("local oscillator"));
}

void DrawPLLDiagram(QPainter& painter, const QRectF&) {
    // Blocks under PBtn (190, 55) and LBtn (318, 55), in image coordinates.
    const qreal y = 74, r = 12;
    const QPointF multiplier(124, y);
    const QRectF p(184, 51, 60, 46), l(312, 51, 60, 46), vco(430, 51, 66, 46);
    const qreal branch = 530, feedbackY = 154;

    Title(painter, QPointF(10, 4), QStringLiteral("Phase-Locked Loop"));
    // The frame ends at x 260, so it takes in the multiplier and P(s), which ends at 244, but not
    // L(s), which starts at 312.
    Frame(painter, QRectF(94, 36, 166, 84));
    Caption(painter, QPointF(177, 110), QStringLiteral("Phase detector"));

    Wire(painter, {QPointF(14, y), multiplier - QPointF(r, 0)});
    Signal(painter, QPointF(50, y - 13), QStringLiteral("V_i(s)"));
    Multiplier(painter, multiplier, r);
    Wire(painter, {multiplier + QPointF(r, 0), QPointF(p.left(), y)});
    Block(painter, p, QStringLiteral("P(s)"));
    Wire(painter, {QPointF(p.right(), y), QPointF(l.left(), y)});
    Block(painter, l, QStringLiteral("L(s)"));
    Caption(painter, QPointF(l.center().x(), l.top() - 10), QStringLiteral("Loop filter"));
    Wire(painter, {QPointF(l.right(), y), QPointF(vco.left(), y)});
    WordBlock(painter, vco, QStringLiteral("VCO"));
    Wire(painter, {QPointF(vco.right(), y), QPointF(574, y)});
    Signal(painter, QPointF(553, y - 13), QStringLiteral("V_o(s)"));
    Dot(painter, QPointF(branch, y));
    // Closes the loop: from the dot at x 530 down to y 154, clear of the frame's bottom at 120,
    // back to x 124 and up to the multiplier's lower edge.
    Wire(painter, {QPointF(branch, y), QPointF(branch, feedbackY),
                   QPointF(multiplier.x(), feedbackY), multiplier + QPointF(0, r)});
}

void DrawDemodulatorDiagram(QPainter& painter, const QRectF&) {
    // Blocks under R1Btn (360, 14) and R2Btn (360, 92), in image coordinates.
    const QRectF r1(354, 10, 55, 48), r2(354, 88, 55, 48);
    // Midway between the two filter blocks, (34 + 112) / 2 = 73, so the branches to them mirror
    // each other.
    const qreal y = (r1.center().y() + r2.center().y()) / 2, r = 12;
    const QPointF multiplier(104, y), sum(456, y);
    const QRectF comb(196, y - 23, 64, 46);
    const qreal split = 304;

    Title(painter, QPointF(10, 4), QStringLiteral("Coherent Demodulator"));
    Frame(painter, QRectF(172, 2, 306, 158));
    Caption(painter, QPointF(325, 150), QStringLiteral("Filter"));

    Wire(painter, {QPointF(14, y), multiplier - QPointF(r, 0)});
    Signal(painter, QPointF(46, y - 13), QStringLiteral("r(t)"));
    Multiplier(painter, multiplier, r);
    Wire(painter, {QPointF(multiplier.x(), 178), multiplier + QPointF(0, r)});
    Caption(painter, QPointF(multiplier.x(), 189), QStringLiteral("local oscillator"));
    Wire(painter, {multiplier + QPointF(r, 0), QPointF(comb.left(), y)});

    WordBlock(painter, comb, QStringLiteral("Comb"));
    Wire(painter, {QPointF(comb.right(), y), QPointF(split, y)}, false);
    Dot(painter, QPointF(split, y));
    // The 24 is half the height of r1 and r2, so the wire enters at the middle of the left edge;
    // with another block height its last stretch would slant.
    Wire(painter,
         {QPointF(split, y), QPointF(split, r1.center().y()), r1.topLeft() + QPointF(0, 24)});
    Wire(painter,
         {QPointF(split, y), QPointF(split, r2.center().y()), r2.topLeft() + QPointF(0, 24)});
    Block(painter, r1, QStringLiteral("R_1(f)"));
    Block(painter, r2, QStringLiteral("R_2(f)"));

    const qreal sr = 10;
    Wire(painter,
         {r1.topRight() + QPointF(0, 24), QPointF(sum.x(), r1.center().y()), sum - QPointF(0, sr)});
    Wire(painter,
         {r2.topRight() + QPointF(0, 24), QPointF(sum.x(), r2.center().y()), sum + QPointF(0, sr)});
    Junction(painter, sum, sr);
    Sign(painter, sum + QPointF(-12, -17), QStringLiteral("+"));
    Sign(painter, sum + QPointF(-12, 19), QStringLiteral("+"));
    Wire(painter, {sum + QPointF(sr, 0), QPointF(574, y)});
    Signal(painter, QPointF(534, y - 13), QStringLiteral("m_1(t) + m_2(t)"));
}
