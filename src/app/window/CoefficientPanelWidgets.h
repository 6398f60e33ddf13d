#pragma once

// The coefficient dialogs: G and H over the controller diagram, P and L over the phase-locked
// loop, the phase shift over the receiver and R1 and R2 over the demodulator. Built by
// CoefficientPanelWidgets.cpp.

struct TControlPageWidgets;
struct TCommsPageWidgets;
class QFrame;
class QLineEdit;
class QPushButton;

struct TCoefficientPanelWidgets {
    // Builds each panel over its diagram, above the diagram's buttons.
    void Build(const TControlPageWidgets& control, const TCommsPageWidgets& comms);

    QFrame* GPanel = nullptr;
    QLineEdit* b0Edit = nullptr;
    QLineEdit* b1Edit = nullptr;
    QLineEdit* a1Edit = nullptr;
    QPushButton* GOkBtn = nullptr;
    QPushButton* GCancelBtn = nullptr;
    QFrame* HPanel = nullptr;
    QLineEdit* d0Edit = nullptr;
    QLineEdit* d1Edit = nullptr;
    QLineEdit* c1Edit = nullptr;
    QPushButton* HOkBtn = nullptr;
    QPushButton* HCancelBtn = nullptr;
    QFrame* PPanel = nullptr;
    QLineEdit* f0Edit = nullptr;
    QLineEdit* f1Edit = nullptr;
    QLineEdit* e1Edit = nullptr;
    QPushButton* POkBtn = nullptr;
    QPushButton* PCancelBtn = nullptr;
    QFrame* LPanel = nullptr;
    QLineEdit* h0Edit = nullptr;
    QLineEdit* h1Edit = nullptr;
    QLineEdit* g1Edit = nullptr;
    QPushButton* LOkBtn = nullptr;
    QPushButton* LCancelBtn = nullptr;
    QFrame* R1Panel = nullptr;
    QLineEdit* r10Edit = nullptr;
    QLineEdit* r11Edit = nullptr;
    QLineEdit* r12Edit = nullptr;
    QPushButton* R1OkBtn = nullptr;
    QPushButton* R1CancelBtn = nullptr;
    QFrame* R2Panel = nullptr;
    QLineEdit* r20Edit = nullptr;
    QLineEdit* r21Edit = nullptr;
    QLineEdit* r22Edit = nullptr;
    QPushButton* R2OkBtn = nullptr;
    QPushButton* R2CancelBtn = nullptr;
    QFrame* PhiPanel = nullptr;
    QLineEdit* phiEdit = nullptr;
    QPushButton* PhiOkBtn = nullptr;
    QPushButton* PhiCancelBtn = nullptr;
};
