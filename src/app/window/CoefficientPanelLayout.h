#pragma once

// The in-page coefficient dialogs: a panel with the transfer function on top, one named entry
// box per coefficient, and OK and Cancel buttons. Hidden until their block's button opens them.

#include <QRect>
#include <QString>
#include <vector>

class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

struct TCoefficientEdit {
    QString Symbol;  // typeset name, e.g. "b_0"; empty: no name beside the box
    QString Name;    // objectName of the entry box
    QLineEdit** Edit;
};

struct TCoefficientPanelLayout {
    QString Name;
    QRect Geometry;
    QString Formula;  // typeset transfer function; empty: `Title` in its place
    std::vector<TCoefficientEdit> Edits;
    int EditWidth;
    QString ButtonPrefix;  // the buttons are <prefix>OkBtn and <prefix>CancelBtn
    QPushButton** Ok;
    QPushButton** Cancel;
    QString Title = {};
};

QFrame* NewCoefficientPanel(QWidget* parent, const TCoefficientPanelLayout& panelLayout);
