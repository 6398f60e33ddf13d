/*
 * Fills the whole widget with white itself, since Qt is told not to clear it, then lets the stored
 * function draw.
 */
#include "app/diagrams/PictureView.h"

#include <QPainter>

TPictureView::TPictureView(TDraw draw, QWidget* parent) : QWidget(parent), Draw(std::move(draw)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Draw(painter, QRectF(rect()));
}
