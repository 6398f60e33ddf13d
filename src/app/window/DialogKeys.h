#pragma once

// Enter and Esc in the main window, as a dialog has them: Enter presses the focused button or
// else a default button, Esc a cancel button. Only buttons that are showing and enabled count.
// Of several, the one sharing the nearest box with the focused control wins, then the one
// listed first.

#include <QList>
#include <QObject>

class QPushButton;
class QWidget;

class TDialogKeys : public QObject {
    Q_OBJECT
public:
    // Installs itself on `window`, which owns it.
    TDialogKeys(QWidget* window, QList<QPushButton*> defaults, QList<QPushButton*> cancels);

    // The button the key would press now, or null.
    QPushButton* Target(int key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Window;
    QList<QPushButton*> Defaults;
    QList<QPushButton*> Cancels;
};
