#include "app/widgets/GraphView.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/widgets/FramePacer.h"

TGraphView::TGraphView(QWidget* parent) : QWidget(parent), Picture(501, 256, QImage::Format_RGB32) {
    Picture.fill(Qt::lightGray);
    setFixedSize(Picture.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGraphView::CanvasChanged() {
    if (Pacer == nullptr) {
        Pacer = TFramePacer::Of(this);
        connect(Pacer, &TFramePacer::FrameDue, this, &TGraphView::ShowChanges);
    }
    if (!FrameAsked) {
        FrameAsked = true;
        Pacer->RequestFrame();
    }
}

// A view out of sight (hidden, or covered as the velocity chart is in position control)
// keeps its draws: uncovering it paints it, and the paint puts them on the picture.
void TGraphView::ShowChanges() {
    if (FrameAsked && !visibleRegion().isEmpty()) {
        FrameAsked = false;
        update(RenderChanges());
    }
}

// Only here and just before a frame is the graph's last draw rasterised: at most once per
// shown frame, however many samples were drawn since.
void TGraphView::paintEvent(QPaintEvent* event) {
    FrameAsked = false;
    const QRect changed = RenderChanges();
    if (!event->rect().contains(changed)) {
        update(changed);  // drawn while painting something else, such as an uncovered part
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), Picture, event->rect());
}
