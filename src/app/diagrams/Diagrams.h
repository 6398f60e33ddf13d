#pragma once

// The block-diagram pictures of the Control and Comms pages, each drawn into a 585 x 201 image.
// Blocks that carry an overlay button are drawn exactly under that button.

#include <QRectF>

class QPainter;

// Velocity mode: the rover as one block M(s) from F(s) to V(s).
void DrawRoverDiagram(QPainter& painter, const QRectF& area);
// Position mode: the feedback loop with the controllers G(s) and H(s).
void DrawControllerDiagram(QPainter& painter, const QRectF& area);
// The receiver overview: lowpass filter, demodulator, phase-locked loop and phase shifter.
void DrawReceiverDiagram(QPainter& painter, const QRectF& area);
// The phase-locked loop: multiplier and P(s) (the phase detector), L(s) and the VCO.
void DrawPLLDiagram(QPainter& painter, const QRectF& area);
// The coherent demodulator: multiplier, comb, resonators R1 and R2 in parallel, sum.
void DrawDemodulatorDiagram(QPainter& painter, const QRectF& area);
