#pragma once

// The main window: the composition root. It owns every control and all of the program's
// state; each subsystem folder implements the handlers of its own controls.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "app/Dialogs.h"
#include "protocol/PacketDump.h"
#include "protocol/ReceiveWindow.h"
#include "protocol/TransmitQueue.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QStatusBar;
class QTabWidget;
class QTimer;
class QTreeView;
class QWidget;

class TCOMPort;
class TMyGraph;
class TGraphView;
class TGraphMemo;
class TPortNames;
class TRadioGroup;
class TDblClickLabel;
class TPacketLogModel;

// Start-up choices from the command line (none of them is persisted).
struct TFormOptions {
    bool ShowPacketsTab = false;  // --packets: the engineering page gets its tab
    QStringList Ports;            // --port NAME...: try exactly these, in this order
    TDialogs* Dialogs = nullptr;  // modal boxes and the save dialog; null: the real ones
};

class TDorvikInterfaceForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TDorvikInterfaceForm(const TFormOptions& options = {}, QWidget* parent = nullptr);
    ~TDorvikInterfaceForm() override;

    // True once FormClose has run: waits that pump events must end without touching the port.
    bool IsClosing() const { return Closing; }

    // ---- Controls (Part of the layout; names are their objectName) ----
    // Window frame
    QMenuBar* MainMenu = nullptr;
    QMenu* MenuFile = nullptr;
    QAction* FileExit = nullptr;
    QMenu* Help = nullptr;
    QAction* HelpAbout = nullptr;
    QFrame* MenuBevel = nullptr;
    QWidget* TitlePanel = nullptr;
    QLabel* RoverName = nullptr;
    TDblClickLabel* SpecialLabel = nullptr;
    QWidget* TimePanel = nullptr;
    QWidget* InfoPanel = nullptr;
    QTabWidget* PageControl = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};  // objectNames StatusPanel0..2
    QProgressBar* DetectingProgressBar = nullptr;
    QTimer* ReceiveTimer = nullptr;
    TSaveDialog SaveDialog;

    // Left column: rover info
    QGroupBox* RoverInfoGroupBox = nullptr;
    QComboBox* RoverNameComboBox = nullptr;
    QComboBox* ControlModeComboBox = nullptr;
    QCheckBox* PWMCheckBox = nullptr;
    QLabel* CommsModeLabel = nullptr;
    QComboBox* CommsModeComboBox = nullptr;
    QLabel* MessageLabel = nullptr;
    QComboBox* MessageComboBox = nullptr;
    // Left column: hidden rover setup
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
    // Left column: acquisition
    QGroupBox* AcquisitionGroupBox = nullptr;
    TRadioGroup* TriggerRadioGroup = nullptr;
    QPushButton* AcquisitionStartBtn = nullptr;
    QPushButton* AcquisitionStopBtn = nullptr;
    QPlainTextEdit* AcquireMemo = nullptr;
    QPushButton* SaveAcquisitionBtn = nullptr;

    // Pages
    QWidget* ControlTab = nullptr;
    QWidget* CommsTab = nullptr;
    QWidget* PacketsTab = nullptr;

    // Control page: the three stacked views
    QFrame* DefaultPanel = nullptr;
    QGroupBox* VelocityGroupBox = nullptr;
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

    // Comms page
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

    // Coefficient panels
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

    // Packets page
    QLabel* VersionLabel = nullptr;
    QLineEdit* VersionEdit = nullptr;
    QGroupBox* AutoPacketGroupBox = nullptr;
    QComboBox* AutoCommandBox = nullptr;
    QComboBox* AutoParameter1Box = nullptr;
    QComboBox* AutoParameter2Box = nullptr;
    QComboBox* AutoParameter3Box = nullptr;
    QCheckBox* AutoRequestAck = nullptr;
    QPushButton* AutoSendBtn = nullptr;
    QGroupBox* ManualPacketGroupBox = nullptr;
    QComboBox* ManCommandBox = nullptr;
    QComboBox* ManParameter1Box = nullptr;
    QComboBox* ManParameter2Box = nullptr;
    QComboBox* ManParameter3Box = nullptr;
    QCheckBox* ManRequestAck = nullptr;
    QCheckBox* OneByteCheckBox = nullptr;
    QPushButton* ManSendBtn = nullptr;
    QGroupBox* TxPacketGroupBox = nullptr;
    QLineEdit* TxCommandEdit = nullptr;
    QLineEdit* TxParameter1Edit = nullptr;
    QLineEdit* TxParameter2Edit = nullptr;
    QLineEdit* TxParameter3Edit = nullptr;
    QLineEdit* TxChecksumEdit = nullptr;
    QGroupBox* ReceivedGroupBox = nullptr;
    QCheckBox* ReceiveEnableCheckBox = nullptr;
    QPushButton* ClearCommsBtn = nullptr;
    QPushButton* DumpBtn = nullptr;
    QTreeView* PacketList = nullptr;
    QGroupBox* RxPacketGroupBox = nullptr;
    QLineEdit* RxCommandEdit = nullptr;
    QLineEdit* RxParameter1Edit = nullptr;
    QLineEdit* RxParameter2Edit = nullptr;
    QLineEdit* RxParameter3Edit = nullptr;
    QLineEdit* RxChecksumEdit = nullptr;
    QLabel* BytesInPacketLabel = nullptr;

    // ---- State (fields of the window, by owning subsystem) ----
    // Link
    std::unique_ptr<TCOMPort> ComPort;
    std::unique_ptr<TPortNames> PortNames;
    QString CurrentPortName;
    bool PortOpen = false;
    bool RoverDetected = false;
    // Protocol
    TTransmitQueue Tx;  // TxBuffer, TxLength, TxChecksum
    uint8_t OneByteStep = 0;
    TReceiveWindow Rx;  // RxCommand ... RxChecksum, RxCount
    int32_t RxStatus = 0;
    // Acquisition
    bool SynchronousMode = false;
    // Graphs
    std::unique_ptr<TGraphMemo> AcquireMemoSink;
    std::unique_ptr<TMyGraph> VelocityGraph;
    std::unique_ptr<TMyGraph> PositionGraph;
    std::unique_ptr<TMyGraph> CommsGraph;
    double VelocityRefScale = 0, VelocityScale = 0, PositionRefScale = 0, PositionScale = 0;
    double Comms1Scale = 0, Comms2Scale = 0;
    int32_t VelocityPointCount = 0, PositionPointCount = 0, CommsPointCount = 0;
    // Motion
    int16_t LastRefVelocity = 0, LastVelocity = 0, LastRefPosition = 0, LastPosition = 0;
    int32_t PulseWidth = 512;
    // Receiver
    int32_t InPhase1 = 0, Quadrature1 = 0, InPhase2 = 0, Quadrature2 = 0;
    int16_t Amplitude1 = 0, Amplitude2 = 0;
    double Phase1 = 0, Phase2 = 0;
    int16_t Frequency1 = 0, Frequency2 = 0;
    // Coefficient mirrors
    int16_t b0 = 0, b1 = 0, a1 = 0, d0 = 0, d1 = 0, c1 = 0;
    int16_t f0 = 0, f1 = 0, e1 = 0, h0 = 0, h1 = 0, g1 = 0, phi = 0;
    int16_t r10 = 0, r11 = 0, r12 = 0, r20 = 0, r21 = 0, r22 = 0;

    // ---- Operations and handlers ----
    // Application shell (src/app)
    void FileExitClick();
    void HelpAboutClick();
    void FormClose();
    TDialogs& Dialogs() { return *DialogSeam; }

    // Link (src/link)
    void ReceiveTimerTimer();
    bool ScanPorts();
    void FindPortNames();
    void SetPortName(const QString& name);
    void GreetRover();
    void ShowDetecting();
    static void SetControlsEnabled(QWidget* control, bool enabled);

    // Protocol (src/protocol)
    void PushByte(uint8_t b);
    void BuildPacket(int c, int p1, int p2, int p3);
    void SendPacket(int c, int p1, int p2, int p3);
    void WriteQueued();  // writes TxBuffer, keeping the unsent tail queued
    int ReceivePacket();
    bool WaitForPacket(uint32_t milliseconds);
    void DispatchPacket(int pageIndex);
    void AddPacketLogRow();
    void ClearCommsBtnClick();
    void DumpBtnClick();
    void PageControlChange();
    void AutoCommandBoxChange();
    void AutoSendBtnClick();
    void ManSendBtnClick();
    void OneByteCheckBoxClick();

    // Rover status and setup (src/rover)
    void HandleRoverReply();
    void ShowControlModePanel();
    void PWMCheckBoxClick();
    void ControlModeComboBoxChange();
    void AutoModeCheckBoxClick();
    void RoverNameComboBoxChange();
    void SpecialLabelDblClick();
    void SemesterComboBoxChange();
    void ATDModeComboBoxChange();
    void CommsModeComboBoxChange();
    void MessageComboBoxChange();
    // Coefficients (src/rover)
    void GBtnClick();
    void HBtnClick();
    void PBtnClick();
    void LBtnClick();
    void PSBtnClick();
    void R1BtnClick();
    void R2BtnClick();
    void GOkBtnClick();
    void HOkBtnClick();
    void POkBtnClick();
    void LOkBtnClick();
    void PhiOkBtnClick();
    void R1OkBtnClick();
    void R2OkBtnClick();
    void GCancelBtnClick();
    void HCancelBtnClick();
    void PCancelBtnClick();
    void LCancelBtnClick();
    void PhiCancelBtnClick();
    void R1CancelBtnClick();
    void R2CancelBtnClick();
    void PLLBtnClick();
    void DemodBtnClick();
    void PLLRetBtnClick();
    // Motion (src/rover)
    void PositionStartBtnClick();
    void PositionStopBtnClick();
    void VelocityTrackBarChange();
    void ResetPositionBtnClick();
    void HandleMotionTelemetry();
    // Receiver telemetry (src/rover)
    void HandleReceiverTelemetry();
    void RedrawCommsGraph();
    void CommsGridCheckBoxClick();
    void CommsGraphCheckBoxClick();

    // Graph scales (src/graph)
    void CreateGraphs();  // constructor steps 10 to 14
    void VelocityXScaleComboBoxChange();
    void RefVelocityScaleComboBoxChange();
    void VelocityScaleComboBoxChange();
    void PositionXScaleComboBoxChange();
    void RefPositionScaleComboBoxChange();
    void PositionScaleComboBoxChange();
    void CommsXScaleComboBoxChange();
    void Comms1ScaleComboBoxChange();
    void Comms2ScaleComboBoxChange();

    // Acquisition (src/acquisition)
    void AcquisitionStartBtnClick();
    void AcquisitionStopBtnClick();
    void SendPacketMode();
    void SaveAcquisitionBtnClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Layout (src/app/Layout*.cpp): creates every control and binds every handler.
    void BuildLayout();
    void BindHandlers();
    // Status panel 1 and its tooltip, then pump events.
    void ShowStatus(const QString& text, const QString& detail);
    QString LastStatusDetail;  // the last reason told on standard error

    // ---- Private helpers by subsystem (each subsystem adds below its own line) ----
    // app:
    void BuildTitle();
    void BuildStatusBar();
    void BuildInfoPanel();
    void BuildControlPage();
    void BuildVelocityView();
    void BuildPositionView();
    void BuildCommsPage();
    void BuildPacketsPage();
    void BuildDialogKeys();

    // link:
    void ShowPortOpen();        // pages shown, the two groups enabled, the progress bar hidden
    void StepDetectingBar();    // one step of the detecting bar, wrapping to 0 at its maximum
    void PortActivity();        // bytes arrived or the port failed: wakes a waiting link
    bool AwaitingPort = false;  // connected and drained: the timer waits for PortActivity

    // protocol:
    void FlushPacketLog();                      // shows the logged rows not yet in PacketList
    TPacketLog PacketLog;                       // every logged row, shown or not yet
    TPacketLogModel* PacketLogModel = nullptr;  // PacketList's view of PacketLog
    QTimer* PacketLogTimer = nullptr;  // runs FlushPacketLog; its interval follows the list's cost

    void ShowReceiveWindow(int count);  // the window in the Rx boxes, `count` beside them
    // While held, ReceivePacket leaves the boxes alone; releasing shows the last window.
    void HoldReceiveDisplay(bool hold);
    bool ReceiveDisplayHeld = false;
    int HeldRxCount = -1;  // the count to show on release; -1: nothing new

    // rover:
    // Applies a coefficient read-back reply (ControllerCoefficient 11..16, ReceiverCoefficient
    // read codes) to its mirror and entry box.
    void HandleCoefficientReadBack();

    // graph:

    // acquisition:

    TFormOptions Options;
    std::unique_ptr<TDialogs> OwnDialogs;
    TDialogs* DialogSeam = nullptr;
    QDialog* AboutBox = nullptr;
    bool Closing = false;
};
