/*
 * Shows a stored picture in a widget of the same size.
 */
#include "graph/GraphView.h"

#include <QPainter>

TGraphView::TGraphView(QWidget* parent)
    : QWidget(parent), Picture(501, 256, QImage::Format_RGB32) {
    Picture.fill(Qt::lightGray);
    setFixedSize(Picture.size());
    // The picture covers the whole widget, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Picture);
}
