/*
 * Small widgets for the window: a label that reports double clicks, a title label that paints its
 * own text, and a group of radio buttons addressed by index.
 */
#include "app/Controls.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

void TDblClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

TTitleLabel::TTitleLabel(const QString& text, const QString& gapLetter, QWidget* parent)
    : QLabel(text, parent), GapLetter(gapLetter) {}

void TTitleLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetricsF metrics(font());
    const QString shown = text();
    // Spaces after the first letter are not drawn but replaced by one gap as wide as GapLetter. In
    // "A  bc" gapEnd becomes 3, so "A" is drawn, then the gap, then "bc"; without spaces the gap
    // is 0.
    qsizetype gapEnd = 1;
    while (gapEnd < shown.size() && shown[gapEnd] == u' ') {
        ++gapEnd;
    }
    const qreal gapWidth = gapEnd > 1 ? metrics.horizontalAdvance(GapLetter) : 0;
    const QPointF baseline(contentsRect().left(), contentsRect().top() + metrics.ascent());
    painter.drawText(baseline, shown.left(1));
    painter.drawText(baseline + QPointF(metrics.horizontalAdvance(shown.left(1)) + gapWidth, 0),
                     shown.mid(gapEnd));
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(objectName() + text);
        Items.append(button);
        row->addWidget(button);
    }
}

int TRadioGroup::ItemIndex() const {
    for (int i = 0; i < Items.size(); ++i) {
        if (Items[i]->isChecked()) {
            return i;
        }
    }
    // No button is checked until the operator or SetItemIndex picks one.
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Items.size()) {
        // Radio buttons with the same parent exclude each other, so checking one clears the
        // previous choice. An index out of range leaves the choice as it is.
        Items[index]->setChecked(true);
    }
}

QRadioButton* TRadioGroup::Item(int index) const {
    // Gives null for an index out of range.
    return Items.value(index);
}
