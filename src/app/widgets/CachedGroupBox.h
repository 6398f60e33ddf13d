#pragma once

// A group box that draws its frame once and then copies it. A box is repainted behind every
// change of a control in it that is not opaque (a value label showing telemetry, many times a
// second), and the style draws a box far more slowly than it is copied.

#include <QGroupBox>
#include <QPixmap>

class TCachedGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap Drawn;  // the box as the style draws it, over transparency; null: draw again
    QRect Title;    // where the style draws the title, with a margin
};
