#pragma once

// Drawing vocabulary of the block diagrams: blocks, signal wires with arrowheads, summing
// junctions, multipliers, dashed frames and typeset signal names.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <initializer_list>

class QPainter;

namespace diagram {

constexpr qreal SignalSize = 11;  // point size of signal names and block labels
constexpr qreal ScriptSize = 7.5;

// A block labelled with typeset markup (see TMathText), e.g. "G(s)" or "\\frac{1}{s}".
void Block(QPainter& painter, const QRectF& box, const QString& label);
// A block labelled with plain words, e.g. "VCO".
void WordBlock(QPainter& painter, const QRectF& box, const QString& words);
// Plain words centred at `centre`: block captions ("Controller") or, bold, a picture's title.
void Caption(QPainter& painter, QPointF centre, const QString& text, bool bold = false);
// A bold picture title whose top-left corner is `topLeft`.
void Title(QPainter& painter, QPointF topLeft, const QString& text);
// A wire through `points`, ending in an arrowhead at the last point.
void Wire(QPainter& painter, std::initializer_list<QPointF> points, bool arrow = true);
// A branch point on a wire.
void Dot(QPainter& painter, QPointF at);
// A summing junction (a plain circle), and the sign of one of its inputs.
void Junction(QPainter& painter, QPointF centre, qreal radius);
void Sign(QPainter& painter, QPointF at, const QString& sign);
// A multiplier: a circle with a cross.
void Multiplier(QPainter& painter, QPointF centre, qreal radius);
// A dashed frame around a group of blocks.
void Frame(QPainter& painter, const QRectF& box);
// A typeset signal name centred at `centre`.
void Signal(QPainter& painter, QPointF centre, const QString& markup);

}  // namespace diagram
