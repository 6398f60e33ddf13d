#pragma once

// A text box the size of the acquisition memo, in a shown window whose focus is elsewhere, as it
// usually is while telemetry streams.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

struct TMemoBoxWindow {
    TMemoBoxWindow() {
        Edit.setGeometry(0, 30, 97, 137);
        Edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        Focused.setFocus();
        Window.show();
        Window.grab();  // delivers the moves and sizes the widgets still owe themselves
    }

    QWidget Window;
    QPushButton Focused{&Window};
    QPlainTextEdit Edit{&Window};
};
