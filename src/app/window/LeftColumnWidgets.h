/*
 * Holds pointers to the controls of one column, so that other code can reach them by name once
 * Build has run.
 */
#pragma once

// The left column: rover information, the hidden rover setup over it, and the acquisition
// box. Built by LeftColumnWidgets.cpp.

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TRadioGroup;

// The struct owns nothing: the controls are children of the panel given to Build and are deleted
// with it, after which these pointers dangle. Before Build they are null.
struct TLeftColumnWidgets {
    void Build(QWidget* InfoPanel);

    QGroupBox* RoverInfoGroupBox = nullptr;
    QComboBox* RoverNameComboBox = nullptr;
    QComboBox* ControlModeComboBox = nullptr;
    QCheckBox* PWMCheckBox = nullptr;
    QLabel* CommsModeLabel = nullptr;
    QComboBox* CommsModeComboBox = nullptr;
    QLabel* MessageLabel = nullptr;
    QComboBox* MessageComboBox = nullptr;
    // Lies over RoverInfoGroupBox in the same place and starts hidden.
    QGroupBox* RoverSetupGroupBox = nullptr;
    QLabel* PCRFNbLabel = nullptr;
    QComboBox* PCRFNbComboBox = nullptr;
    QLabel* RF1Label = nullptr;
    QLabel* RF2Label = nullptr;
    QLabel* RF3Label = nullptr;
    QCheckBox* AutoModeCheckBox = nullptr;
    QLabel* SemesterLabel = nullptr;
    QComboBox* SemesterComboBox = nullptr;
    QLabel* ATDModeLabel = nullptr;
    QComboBox* ATDModeComboBox = nullptr;
    QGroupBox* AcquisitionGroupBox = nullptr;
    TRadioGroup* TriggerRadioGroup = nullptr;
    QPushButton* AcquisitionStartBtn = nullptr;
    // Shares its place with AcquisitionStartBtn and starts hidden.
    QPushButton* AcquisitionStopBtn = nullptr;
    QPlainTextEdit* AcquireMemo = nullptr;
    QPushButton* SaveAcquisitionBtn = nullptr;
};
