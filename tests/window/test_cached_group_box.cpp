// A group box that copies its drawn frame: every repaint, whole or in part, gives the pixels a
// plain group box gives, also after the box is disabled or resized.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QPainter>

#include "app/widgets/CachedGroupBox.h"

namespace {

// The box painted over a grey backdrop, only within `area` (the rest stays black), as a
// repaint of that area would.
QImage Painted(QGroupBox& box, const QRect& area) {
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setClipRect(area);
    painter.fillRect(area, QColor(200, 200, 200));
    box.render(&painter, area.topLeft(), QRegion(area), QWidget::DrawChildren);
    return image;
}

TEST(CachedGroupBox, EveryRepaintMatchesAPlainGroupBox) {
    QGroupBox plain(QStringLiteral("Current Values"));
    TCachedGroupBox cached(QStringLiteral("Current Values"));
    const struct {
        const char* What;
        QSize Size;
        bool Enabled;
    } states[] = {{"as built", {114, 74}, true},
                  {"resized", {130, 90}, true},
                  {"disabled", {130, 90}, false},
                  {"enabled again", {130, 90}, true}};
    for (const auto& state : states) {
        for (QGroupBox* box : {&plain, static_cast<QGroupBox*>(&cached)}) {
            box->resize(state.Size);
            box->setEnabled(state.Enabled);
        }
        const int w = state.Size.width(), h = state.Size.height();
        const QRect areas[] = {{0, 0, w, h},           {50, 30, 55, 19}, {0, h - 10, w, 10},
                               {w - 8, 20, 8, h - 20}, {4, 2, 40, 14},   {60, 40, w - 60, h - 40}};
        for (const QRect& area : areas) {
            EXPECT_EQ(Painted(cached, area), Painted(plain, area))
                << state.What << ", area " << area.x() << "," << area.y() << " " << area.width()
                << "x" << area.height();
        }
    }
}

}  // namespace
