#pragma once

#include <QWidget>
#include <functional>

// A white picture drawn by a function, antialiased; the diagrams and their overlay buttons.
class TPictureView : public QWidget {
    Q_OBJECT
public:
    using TDraw = std::function<void(QPainter&, const QRectF&)>;
    TPictureView(TDraw draw, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDraw Draw;
};
