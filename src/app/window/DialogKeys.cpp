/*
 * Turns Enter and Esc presses that reach the window into button clicks. The constructor hooks an
 * event filter onto the window; the filter asks Target for a button, and Target turns to Nearest,
 * which walks outward from the focused control. The search is made afresh on each press, so
 * showing or hiding a panel needs no notice here.
 */
#include "app/window/DialogKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

bool CanPress(const QPushButton* button) {
    return button->isVisible() && button->isEnabled();
}

// The first pressable button inside the nearest ancestor of `focus` that holds one.
QPushButton* Nearest(const QList<QPushButton*>& buttons, const QWidget* focus,
                     const QWidget* window) {
    // With no focus this walk is skipped and list order alone decides.
    for (const QWidget* box = focus; box != nullptr && box != window; box = box->parentWidget()) {
        for (QPushButton* button : buttons) {
            if (CanPress(button) && box->isAncestorOf(button)) {
                return button;
            }
        }
    }
    for (QPushButton* button : buttons) {
        if (CanPress(button)) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

TDialogKeys::TDialogKeys(QWidget* window, QList<QPushButton*> defaults, QList<QPushButton*> cancels)
    : QObject(window), Window(window), Defaults(std::move(defaults)), Cancels(std::move(cancels)) {
    for (QPushButton* button : Defaults) {
        button->setDefault(true);
    }
    window->installEventFilter(this);
}

QPushButton* TDialogKeys::Target(int key) const {
    QWidget* focus = Window->focusWidget();
    if (key == Qt::Key_Escape) {
        return Nearest(Cancels, focus, Window);
    }
    // An enabled focused button wins over the defaults, but only for Enter; Esc never gets here.
    if (auto* focusedButton = qobject_cast<QPushButton*>(focus);
        focusedButton != nullptr && CanPress(focusedButton)) {
        return focusedButton;
    }
    return Nearest(Defaults, focus, Window);
}

// Keys the focused control does not use travel up to the window, where they arrive here.
bool TDialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Window || event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    const bool isDialogKey = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that one is let through; with Ctrl, Shift or Alt the
    // key is left alone.
    if (!isDialogKey || (keyEvent->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    if (QPushButton* button = Target(key)) {
        button->click();
        return true;
    }
    return false;
}
