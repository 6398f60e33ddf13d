#pragma once

// The replay's controls, in a tool bar below the pages: play and pause, the speed, the time as
// a slider with the session's markers and as typed seconds over the session's length, a step
// forward and back, the markers as jumps and as a list, and the exports. Built by
// ReplayBarWidgets.cpp into a window that grows by the bar's height.

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QToolBar;
class TMarkerSlider;

struct TReplayBarWidgets {
    // Tenths of a second a slider step is.
    static constexpr int SliderUnitsPerSecond = 10;

    void Build(QMainWindow& window);

    QToolBar* Bar = nullptr;
    QPushButton* PlayBtn = nullptr;
    QPushButton* StepBackBtn = nullptr;
    QPushButton* StepForwardBtn = nullptr;
    QComboBox* SpeedBox = nullptr;
    TMarkerSlider* TimeSlider = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QLabel* LengthLabel = nullptr;
    QPushButton* PreviousMarkerBtn = nullptr;
    QPushButton* NextMarkerBtn = nullptr;
    QComboBox* MarkerList = nullptr;
    QPushButton* ExportPngBtn = nullptr;
    QPushButton* ExportCsvBtn = nullptr;
};

// A speed as the speed box writes it: "0.25x", "2x".
QString ReplaySpeedText(double speed);
