/*
 * Lets QLabel handle the double click first, then emits `doubleClicked`.
 */
#include "app/widgets/DblClickLabel.h"

#include <QMouseEvent>

void TDblClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
