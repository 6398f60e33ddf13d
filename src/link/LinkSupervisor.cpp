// The link timer's tick: search, greet, receive and dispatch.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "app/DorvikInterfaceForm.h"
#include "link/COMPort.h"
#include "link/FtdiPorts.h"
#include "link/PortNames.h"
#include "link/RegistryKey.h"
#include "link/RegistryWalk.h"

namespace {
const QString AutoPortName = QStringLiteral("Auto");
constexpr uint32_t BaudRate = 115200;
constexpr int SearchInterval = 100;   // ms between ticks until the rover answers
constexpr int ConnectedInterval = 1;  // ms between ticks once it has, while bytes wait
constexpr uint8_t StartupCommand = 0x04;
constexpr uint32_t GreetingWait = 1000;  // ms
}  // namespace

// Every wait inside a tick pumps events, and the window may close in one of them: from then
// on the tick touches neither the port nor the list and leaves the timer stopped.
// Once connected, a tick that leaves nothing waiting does not restart the timer: the link waits
// for the port to report bytes or a failure (PortActivity), so an idle link costs nothing.
void TDorvikInterfaceForm::ReceiveTimerTimer() {
    if (Closing) {
        return;
    }
    ReceiveTimer->stop();
    AwaitingPort = false;
    if (!PortOpen) {
        ScanPorts();
    } else if (ComPort->IsOpen()) {
        if (RoverDetected) {
            // The received-packet boxes show the last window of the batch, not every one.
            HoldReceiveDisplay(true);
            while (WaitForPacket(0)) {
                DispatchPacket(PageControl->currentIndex());
                if (Closing) {
                    return;
                }
            }
            HoldReceiveDisplay(false);
        } else {
            GreetRover();
        }
    } else {
        SetPortName(AutoPortName);
    }
    if (Closing) {
        return;
    }
    if (PortOpen && RoverDetected && ComPort->IsOpen() && !ComPort->HasData()) {
        AwaitingPort = true;
        return;
    }
    ReceiveTimer->start();
}

// The port has news for a link that waits for it: a tick takes it as soon as the event loop
// is free (not from inside the port's own notification).
void TDorvikInterfaceForm::PortActivity() {
    if (AwaitingPort && !Closing) {
        AwaitingPort = false;
        QMetaObject::invokeMethod(this, &TDorvikInterfaceForm::ReceiveTimerTimer,
                                  Qt::QueuedConnection);
    }
}

bool TDorvikInterfaceForm::ScanPorts() {
    FindPortNames();
    ReceiveTimer->stop();
    SetPortName(AutoPortName);
    for (int i = 1; i < PortNames->Count() && !PortOpen; ++i) {
        const QString name = (*PortNames)[i];
        const bool opened = ComPort->Open(name, BaudRate);
        if (Closing) {
            return false;
        }
        if (opened) {
            SetPortName(name);
        }
    }
    ReceiveTimer->setInterval(SearchInterval);
    ReceiveTimer->start();
    return PortOpen;
}

// Ports named on the command line are tried as given, in that order; otherwise the ports of
// the USB-serial adapters are found anew and tried in text order.
void TDorvikInterfaceForm::FindPortNames() {
    if (!Options.Ports.isEmpty()) {
        PortNames->Reset(false);
        for (const QString& name : Options.Ports) {
            PortNames->Add(name);
        }
        return;
    }
    PortNames->Reset(true);
#ifdef Q_OS_WIN
    SearchFtdiBus(OpenLocalMachineKey(FtdiBusKeyPath).get(), *PortNames);
#else
    for (const QString& name : FtdiPortLocations()) {
        PortNames->Add(name);
    }
#endif
}

void TDorvikInterfaceForm::SetPortName(const QString& name) {
    CurrentPortName = name;
    // The panel keeps its width; a long device name is read whole in its tooltip.
    StatusPanels[0]->setText(QStringLiteral("Comms port: ") + name);
    StatusPanels[0]->setToolTip(StatusPanels[0]->text());
    if (name == AutoPortName) {
        PortOpen = false;
        ShowDetecting();
        PageControl->hide();
        SetControlsEnabled(RoverInfoGroupBox, false);
        SetControlsEnabled(AcquisitionGroupBox, false);
        AcquireMemo->clear();
        StatusPanels[2]->setText(QStringLiteral("Packet mode: ---"));
        StepDetectingBar();
    } else {
        PortOpen = true;
        ShowPortOpen();
    }
    RoverDetected = false;
}

// Any complete window within the wait is an answer, even one with a bad checksum. It is
// logged but not dispatched; the replies that follow are, by the next ticks.
void TDorvikInterfaceForm::GreetRover() {
    SendPacket(StartupCommand, 0, 0, 0);
    if (Closing) {
        return;
    }
    RoverDetected = WaitForPacket(GreetingWait);
    if (Closing) {
        return;
    }
    if (RoverDetected) {
        ReceiveTimer->setInterval(ConnectedInterval);
        AddPacketLogRow();
        // An earlier unanswered greeting hid the pages; the answer brings them back.
        ShowPortOpen();
    } else {
        ShowDetecting();
    }
}

void TDorvikInterfaceForm::ShowDetecting() {
    RoverName->setText(QStringLiteral("D   rvik: Detecting"));
    for (QComboBox* list : {RoverNameComboBox, ControlModeComboBox, SemesterComboBox,
                            CommsModeComboBox, MessageComboBox}) {
        list->setCurrentIndex(0);
    }
    VersionEdit->setText(QStringLiteral("---"));
    PageControl->hide();
    SetControlsEnabled(RoverInfoGroupBox, false);
    SetControlsEnabled(AcquisitionGroupBox, false);
    AcquireMemo->clear();
    StepDetectingBar();
}

void TDorvikInterfaceForm::SetControlsEnabled(QWidget* control, bool enabled) {
    for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        SetControlsEnabled(child, enabled);
    }
    control->setEnabled(enabled);
}

void TDorvikInterfaceForm::ShowPortOpen() {
    PageControl->show();
    SetControlsEnabled(RoverInfoGroupBox, true);
    SetControlsEnabled(AcquisitionGroupBox, true);
    DetectingProgressBar->hide();
    DetectingProgressBar->setValue(0);
}

void TDorvikInterfaceForm::StepDetectingBar() {
    DetectingProgressBar->show();
    // A bar that was never set reads below its minimum; it counts from the minimum.
    const int position =
        std::max(DetectingProgressBar->value(), DetectingProgressBar->minimum()) + 1;
    DetectingProgressBar->setValue(position >= DetectingProgressBar->maximum() ? 0 : position);
}
