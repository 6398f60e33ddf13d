/*
 * Gathers raw pointers to the controls of one tab page. Each starts out null, so a member must not
 * be dereferenced before Build has run on the page's widget. The struct has no destructor, so
 * dropping it deletes no control. The main window's constructor calls Build after the frame has
 * made the tab, then passes the struct on to the coefficient panels and gives CommsImage to the
 * station as its third surface.
 */
#pragma once

// The Comms page: the receiver's diagrams, channel values, scales and chart. Built by
// CommsPageWidgets.cpp.

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TGraphView;

struct TCommsPageWidgets {
    void Build(QWidget* CommsTab);

    QGroupBox* ReceiverGroupBox = nullptr;
    TGraphView* CommsImage = nullptr;
    QFrame* ReceiverPanel = nullptr;
    QWidget* ReceiverImage = nullptr;
    QPushButton* PLLBtn = nullptr;
    QPushButton* PSBtn = nullptr;
    QPushButton* DemodBtn = nullptr;
    QFrame* PLLPanel = nullptr;
    QWidget* PLLImage = nullptr;
    QPushButton* PBtn = nullptr;
    QPushButton* LBtn = nullptr;
    QPushButton* PLLRetBtn = nullptr;
    QFrame* DemodPanel = nullptr;
    QWidget* Image5 = nullptr;
    QPushButton* R1Btn = nullptr;
    QPushButton* R2Btn = nullptr;
    QPushButton* DemodRtbBtn = nullptr;
    QGroupBox* CommsValuesGroupBox = nullptr;
    QLabel* Commsf1Label = nullptr;
    QLabel* CommsA1Label = nullptr;
    QLabel* Commsf2Label = nullptr;
    QLabel* CommsA2Label = nullptr;
    QGroupBox* CommsScaleGroupBox = nullptr;
    QComboBox* Comms1ScaleComboBox = nullptr;
    QComboBox* Comms2ScaleComboBox = nullptr;
    QGroupBox* CommsTimeScaleGroupBox = nullptr;
    QComboBox* CommsXScaleComboBox = nullptr;
    QCheckBox* CommsGridCheckBox = nullptr;
    QCheckBox* CommsGraphCheckBox = nullptr;
};
