#pragma once

// A typeset formula on its parent's background: the transfer functions of the coefficient
// panels and the names of their coefficients.

#include <QWidget>

#include "app/diagrams/MathText.h"

class TFormulaView : public QWidget {
    Q_OBJECT
public:
    // markup as TMathText takes it; the widget takes the formula's size plus `margin`.
    TFormulaView(const QString& markup, qreal pointSize, qreal scriptSize, QWidget* parent,
                 int margin = 2);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TMathText Formula;
    int Margin;
};
