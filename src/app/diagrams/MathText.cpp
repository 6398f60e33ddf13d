/*
 * Typesets a small formula markup in three passes. TParser turns the string into a tree of nodes,
 * with _ and ^ for scripts, \frac for fractions and braces for groups; Measure fills in sizes and
 * offsets from the leaves up; Paint walks the finished tree from a baseline origin. The
 * constructor runs the first two once, so drawing only reads the tree. Measure and Paint must be
 * given the same base size, which is kept in the root's font.
 */
#include "app/diagrams/MathText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

// One box of the formula. A row lays its items side by side on one baseline.
struct TMathText::Node {
    // Sub and Sup must hold one item and Frac two, since Measure and Paint take them unchecked;
    // the parser ensures this even when an argument is missing.
    enum class Kind { Row, Glyphs, Sub, Sup, Frac };
    Kind Type = Kind::Row;
    QString Text;             // Glyphs: the characters
    bool Italic = false;      // Glyphs: letters
    QFont Font;               // Glyphs: the font the characters are set in
    std::vector<Node> Items;  // Row: the items; Sub, Sup: one row; Frac: numerator, denominator
    // Filled by Measure. Ascent and Descent are the extents above and below the node's own
    // baseline, before Shift.
    qreal Width = 0, Ascent = 0, Descent = 0;
    qreal Shift = 0;  // Sub, Sup: baseline offset (positive: down)
    qreal Lean = 0;   // Glyphs: room an italic run needs when upright text follows
    qreal Axis = 0;   // Frac: height of the bar above the baseline
};

namespace {

using Node = TMathText::Node;

QFont MathFont(qreal size, bool italic) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(size);
    font.setItalic(italic);
    return font;
}

bool IsLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

class TParser {
public:
    TParser(const QString& text, qreal size, qreal scriptSize)
        : Text(text), Size(size), ScriptSize(scriptSize) {}

    // Collects items up to the end of the text or, inside a group, up to the closing brace, which
    // it consumes. An unclosed group ends with the text, and a } outside a group is set as a
    // glyph.
    Node Row(bool script, bool untilBrace) {
        Node row;
        while (Pos < Text.size()) {
            const QChar c = Text[Pos];
            if (c == u'}' && untilBrace) {
                ++Pos;
                break;
            }
            if (c == u'_' || c == u'^') {
                ++Pos;
                Node script_;
                script_.Type = c == u'_' ? Node::Kind::Sub : Node::Kind::Sup;
                // Scripts inside scripts keep the same script size; they shrink only once.
                script_.Items.push_back(Group(true));
                row.Items.push_back(std::move(script_));
            } else if (Text.mid(Pos, 5) == QLatin1String("\\frac")) {
                Pos += 5;
                Node frac;
                frac.Type = Node::Kind::Frac;
                frac.Items.push_back(Group(script));
                frac.Items.push_back(Group(script));
                row.Items.push_back(std::move(frac));
            } else {
                AddGlyph(row, c, script);
                ++Pos;
            }
        }
        return row;
    }

private:
    // A braced group, or the single next character.
    Node Group(bool script) {
        // Without a brace exactly one character is taken, literally, so a fraction as an exponent
        // needs braces. At the end of the text the row comes back empty.
        if (Pos < Text.size() && Text[Pos] == u'{') {
            ++Pos;
            return Row(script, true);
        }
        Node row;
        if (Pos < Text.size()) {
            AddGlyph(row, Text[Pos], script);
            ++Pos;
        }
        return row;
    }

    // Joins neighbouring characters of one style into a run: G(s) becomes the four runs G, (, s
    // and ), while 10 stays one. Size need not be compared, because a row is parsed with one
    // script flag throughout.
    void AddGlyph(Node& row, QChar c, bool script) {
        const bool italic = IsLetter(c);
        const QChar glyph = c == u'-' ? QChar(0x2212) : c;
        if (!row.Items.empty()) {
            Node& last = row.Items.back();
            if (last.Type == Node::Kind::Glyphs && last.Italic == italic) {
                last.Text += glyph;
                return;
            }
        }
        Node glyphs;
        glyphs.Type = Node::Kind::Glyphs;
        glyphs.Text = glyph;
        glyphs.Italic = italic;
        glyphs.Font = MathFont(script ? ScriptSize : Size, italic);
        row.Items.push_back(std::move(glyphs));
    }

    const QString& Text;
    qreal Size, ScriptSize;
    int Pos = 0;
};

void Measure(Node& node, qreal size) {
    switch (node.Type) {
        case Node::Kind::Glyphs: {
            const QFontMetricsF metrics(node.Font);
            node.Width = metrics.horizontalAdvance(node.Text);
            node.Lean = node.Italic ? metrics.height() * 0.08 : 0;
            // Counts only part of the font's ascent and descent, so fractions and centring go by a
            // tighter box than the font's line.
            node.Ascent = metrics.ascent() * 0.78;
            node.Descent = metrics.descent() * 0.6;
            break;
        }
        case Node::Kind::Row: {
            node.Width = node.Ascent = node.Descent = 0;
            for (size_t i = 0; i < node.Items.size(); ++i) {
                Node& item = node.Items[i];
                Measure(item, size);
                // A slanted letter leans past its advance: leave it room before upright text
                // or a superscript, but let a subscript tuck in under it.
                const bool subscriptFollows =
                    i + 1 < node.Items.size() && node.Items[i + 1].Type == Node::Kind::Sub;
                if (!subscriptFollows) {
                    item.Width += item.Lean;
                }
                node.Width += item.Width;
                // A negative Shift raises the item: a superscript with Ascent 5 and Shift -4 makes
                // the row reach at least 9 above the baseline.
                node.Ascent = std::max(node.Ascent, item.Ascent - item.Shift);
                node.Descent = std::max(node.Descent, item.Descent + item.Shift);
            }
            break;
        }
        case Node::Kind::Sub:
        case Node::Kind::Sup: {
            Node& body = node.Items.front();
            Measure(body, size);
            const qreal em = QFontMetricsF(MathFont(size, false)).height();
            node.Shift = node.Type == Node::Kind::Sub ? em * 0.16 : -em * 0.36;
            node.Width = body.Width + em * 0.04;
            node.Ascent = body.Ascent;
            node.Descent = body.Descent;
            break;
        }
        case Node::Kind::Frac: {
            Node& upper = node.Items[0];
            Node& lower = node.Items[1];
            Measure(upper, size);
            Measure(lower, size);
            const QFontMetricsF metrics(MathFont(size, false));
            const qreal gap = metrics.height() * 0.12;
            node.Axis = metrics.xHeight() * 0.55;
            node.Width = std::max(upper.Width, lower.Width) + metrics.height() * 0.3;
            // Stacks the numerator on the bar: Axis 3, gap 2 and a numerator of 8 + 2 give 15.
            // Below, Axis counts against the depth, so a denominator of the same size gives -3 + 2
            // + 10 = 9.
            node.Ascent = node.Axis + gap + upper.Descent + upper.Ascent;
            node.Descent = -node.Axis + gap + lower.Ascent + lower.Descent;
            break;
        }
    }
}

void Paint(const Node& node, QPainter& painter, QPointF origin, qreal size) {
    switch (node.Type) {
        case Node::Kind::Glyphs:
            painter.setFont(node.Font);
            painter.drawText(origin, node.Text);
            break;
        case Node::Kind::Row: {
            QPointF at = origin;
            for (const Node& item : node.Items) {
                // Shift is applied here, so the Sub and Sup cases paint at the origin they get.
                // Items advance one by one, which places x_1^2 with the 2 after the 1, not above
                // it.
                Paint(item, painter, at + QPointF(0, item.Shift), size);
                at.rx() += item.Width;
            }
            break;
        }
        case Node::Kind::Sub:
        case Node::Kind::Sup:
            Paint(node.Items.front(), painter, origin, size);
            break;
        case Node::Kind::Frac: {
            const Node& upper = node.Items[0];
            const Node& lower = node.Items[1];
            // Must use the same factor as Measure, or the parts would leave the space reserved for
            // them.
            const qreal gap = QFontMetricsF(MathFont(size, false)).height() * 0.12;
            const qreal barY = origin.y() - node.Axis;
            const qreal inset = QFontMetricsF(MathFont(size, false)).height() * 0.06;
            painter.save();
            QPen pen(painter.pen().color(), std::max<qreal>(1.0, size / 14.0));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(origin.x() + inset, barY),
                             QPointF(origin.x() + node.Width - inset, barY));
            painter.restore();
            Paint(upper, painter,
                  QPointF(origin.x() + (node.Width - upper.Width) / 2, barY - gap - upper.Descent),
                  size);
            Paint(lower, painter,
                  QPointF(origin.x() + (node.Width - lower.Width) / 2, barY + gap + lower.Ascent),
                  size);
            break;
        }
    }
}

}  // namespace

TMathText::TMathText(const QString& markup, qreal pointSize, qreal scriptSize)
    : Root(std::make_unique<Node>(TParser(markup, pointSize, scriptSize).Row(false, false))) {
    Root->Font = MathFont(pointSize, false);  // the row keeps the base size for its scripts
    Measure(*Root, pointSize);
}

// Defaulted here, where Node is a complete type and can be deleted.
TMathText::~TMathText() = default;
TMathText::TMathText(TMathText&&) noexcept = default;

qreal TMathText::Width() const {
    return Root->Width;
}
qreal TMathText::Ascent() const {
    return Root->Ascent;
}
qreal TMathText::Descent() const {
    return Root->Descent;
}

void TMathText::Draw(QPainter& painter, QPointF origin) const {
    painter.save();
    Paint(*Root, painter, origin, Root->Font.pointSizeF());
    painter.restore();
}

void TMathText::DrawCentred(QPainter& painter, QPointF centre) const {
    // Turns the box's centre into a baseline: centre 56, Ascent 12 and Descent 4 give baseline 60,
    // and the formula spans 48 to 64.
    Draw(painter, QPointF(centre.x() - Width() / 2, centre.y() + (Ascent() - Descent()) / 2));
}
