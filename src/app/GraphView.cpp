#include "app/GraphView.h"

#include <QPainter>

TGraphView::TGraphView(QWidget* parent) : QWidget(parent), Picture(501, 256, QImage::Format_RGB32) {
    Picture.fill(Qt::lightGray);
    setFixedSize(Picture.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGraphView::CanvasChanged() {
    // A hidden view drops the request; showing it paints it whole, which answers it.
    if (!PaintAsked) {
        PaintAsked = true;
        update();
    }
}

// Only here is the graph's last draw rasterised: at most once per shown frame, however many
// samples were drawn since.
void TGraphView::paintEvent(QPaintEvent*) {
    PaintAsked = false;
    QPainter painter(this);
    painter.drawImage(0, 0, Canvas());
}
