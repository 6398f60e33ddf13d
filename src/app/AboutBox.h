#pragma once

#include <QDialog>

// The About dialog, created once and reused.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};
