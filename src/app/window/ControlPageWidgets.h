/*
 * Gathers raw pointers to the controls of the page with the two motion charts. Build makes the
 * empty view and then runs the three helpers, which fill in the remaining pointers; until then
 * they are null. The controls hang from the tab or from boxes inside it, so Qt deletes them with
 * their parents and the struct must not. Once the tab is gone, the pointers dangle.
 */
#pragma once

// The Control page: the empty view, the velocity view and the position view, stacked.
// Built by ControlPageWidgets.cpp.

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class TGraphView;

struct TControlPageWidgets {
    // Meant to run once: a second call would put a new set of controls over the first and
    // overwrite the pointers to it.
    void Build(QWidget* ControlTab);
    void BuildVelocityView(QWidget* ControlTab);
    void BuildPositionView(QWidget* ControlTab);
    void BuildStepFigures(QWidget* ControlTab);

    QFrame* DefaultPanel = nullptr;
    QGroupBox* VelocityGroupBox = nullptr;
    // Held as a plain QWidget, although Build makes a picture view, so users of this header need
    // not know that class.
    QWidget* Image3 = nullptr;
    QGroupBox* ManualVelocityGroupBox = nullptr;
    QLabel* PWMLabel = nullptr;
    QSlider* VelocityTrackBar = nullptr;
    TGraphView* VelocityImage = nullptr;
    QGroupBox* VelocityValuesGroupBox = nullptr;
    QLabel* RefVelocityLabel = nullptr;
    QLabel* VelocityLabel = nullptr;
    QGroupBox* VelocityScaleGroupBox = nullptr;
    QComboBox* RefVelocityScaleComboBox = nullptr;
    QComboBox* VelocityScaleComboBox = nullptr;
    QGroupBox* VelocityTimeScaleGroupBox = nullptr;
    QComboBox* VelocityXScaleComboBox = nullptr;
    QCheckBox* VelocityGridCheckBox = nullptr;
    QPushButton* VelocityStartBtn = nullptr;
    QPushButton* VelocityStopBtn = nullptr;

    QGroupBox* PositionGroupBox = nullptr;
    QWidget* ControllerImage = nullptr;
    QPushButton* GBtn = nullptr;
    QPushButton* HBtn = nullptr;
    TGraphView* PositionImage = nullptr;
    QGroupBox* PositionValuesGroupBox = nullptr;
    QLabel* RefPositionLabel = nullptr;
    QLabel* PositionLabel = nullptr;
    QGroupBox* PositionScaleGroupBox = nullptr;
    QComboBox* RefPositionScaleComboBox = nullptr;
    QComboBox* PositionScaleComboBox = nullptr;
    QGroupBox* PositionTimeScaleGroupBox = nullptr;
    QComboBox* PositionXScaleComboBox = nullptr;
    QCheckBox* PositionGridCheckBox = nullptr;
    QPushButton* PositionStartBtn = nullptr;
    QPushButton* PositionStopBtn = nullptr;
    QPushButton* ResetPositionBtn = nullptr;
    // Beside the views: the step-response figures of each motion chart's last capture.
    QGroupBox* VelocityStepGroupBox = nullptr;
    // Reads "No capture yet" until other text is set.
    QLabel* VelocityStepLabel = nullptr;
    QGroupBox* PositionStepGroupBox = nullptr;
    QLabel* PositionStepLabel = nullptr;
};
