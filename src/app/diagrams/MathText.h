#pragma once

// A small typesetter for the formulas and signal names of the pictures. The markup is plain
// text with `_x` or `_{..}` for subscripts, `^x` or `^{..}` for superscripts and
// `\frac{numerator}{denominator}`. Latin letters are set in italics, digits and signs upright,
// and "-" becomes a true minus sign, as in a printed textbook.

#include <QFont>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

class TMathText {
public:
    // pointSize: the size of ordinary symbols; scriptSize: the size of sub- and superscripts.
    TMathText(const QString& markup, qreal pointSize, qreal scriptSize);
    ~TMathText();
    TMathText(TMathText&&) noexcept;

    qreal Width() const;
    qreal Ascent() const;   // from the baseline up to the highest ink
    qreal Descent() const;  // from the baseline down to the lowest ink
    qreal Height() const { return Ascent() + Descent(); }

    // Draws with the painter's pen colour, the baseline starting at `origin`.
    void Draw(QPainter& painter, QPointF origin) const;
    // Draws centred on `centre` (horizontally and vertically).
    void DrawCentred(QPainter& painter, QPointF centre) const;

    struct Node;

private:
    std::unique_ptr<Node> Root;
};
