#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About dialog, created once and reused: the program icon, name and version, and OK.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon = nullptr;
    QLabel* AboutName = nullptr;
    QLabel* AboutVersion = nullptr;
    QPushButton* OK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;  // centres the box on the screen
};
