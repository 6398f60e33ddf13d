#include "app/DorvikInterfaceForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "app/AboutBox.h"
#include "app/FramePacer.h"
#include "graph/GraphSurface.h"
#include "graph/MyGraph.h"
#include "link/COMPort.h"
#include "link/PortNames.h"

TDorvikInterfaceForm::TDorvikInterfaceForm(const TFormOptions& options, QWidget* parent)
    : QMainWindow(parent), Options(options) {
    if (Options.Dialogs == nullptr) {
        OwnDialogs = std::make_unique<TQtDialogs>();
        DialogSeam = OwnDialogs.get();
    } else {
        DialogSeam = Options.Dialogs;
    }

    BuildLayout();
    BindHandlers();
    new TFramePacer(this);
    if (!Options.ShowPacketsTab) {
        // A hidden tab is still reached by Ctrl+Tab and listed to accessibility tools; without
        // a tab at all the page is truly out of reach. Its controls go on working unseen.
        PageControl->removeTab(PageControl->indexOf(PacketsTab));
        PacketsTab->setParent(this);
        PacketsTab->hide();
    }
    AboutBox = new TAboutBox(this);

    CurrentPortName.clear();
    QApplication::setApplicationName(windowTitle());
    Tx.TxLength = 0;
    Rx.RxCount = 0;
    ComPort = std::make_unique<TCOMPort>(
        [this](const QString& text, const QString& detail) { ShowStatus(text, detail); },
        [this] { PortActivity(); });
    PortNames = std::make_unique<TPortNames>();
    OneByteStep = 0;

    for (QComboBox* list :
         {ManCommandBox, ManParameter1Box, ManParameter2Box, ManParameter3Box, AutoCommandBox,
          AutoParameter1Box, AutoParameter2Box, AutoParameter3Box}) {
        list->setCurrentIndex(0);
    }
    AutoCommandBoxChange();

    for (QComboBox* list : {RoverNameComboBox, ControlModeComboBox, SemesterComboBox,
                            ATDModeComboBox, CommsModeComboBox, MessageComboBox}) {
        list->setCurrentIndex(0);
    }

    CreateGraphs();

    RoverDetected = false;
    PulseWidth = 512;
    SynchronousMode = false;
    for (int16_t* mirror : {&b0, &b1, &a1, &d0, &d1, &c1, &f0, &f1, &e1, &h0, &h1, &g1, &phi, &r10,
                            &r11, &r12, &r20, &r21, &r22}) {
        *mirror = 0;
    }

    ReceiveTimer->start();
}

TDorvikInterfaceForm::~TDorvikInterfaceForm() = default;

void TDorvikInterfaceForm::FileExitClick() {
    close();
}

void TDorvikInterfaceForm::HelpAboutClick() {
    Dialogs().ShowModal(*AboutBox);
}

// Frees the serial device at once. The port and list objects stay until the window is
// destroyed, so a tick still inside a status pump or a wait sees `Closing` and stops
// without touching a released object; no new tick starts.
void TDorvikInterfaceForm::FormClose() {
    if (Closing) {
        return;
    }
    Closing = true;
    ReceiveTimer->stop();
    ComPort->Release();
}

void TDorvikInterfaceForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// The panel is too narrow for the reasons a port cannot be opened: they are its tooltip, and
// each new one is also told on standard error.
void TDorvikInterfaceForm::ShowStatus(const QString& text, const QString& detail) {
    StatusPanels[1]->setText(text);
    StatusPanels[1]->setToolTip(detail.isEmpty() ? text : detail);
    if (!detail.isEmpty() && detail != LastStatusDetail) {
        LastStatusDetail = detail;
        std::fprintf(stderr, "dorvik: %s\n", qPrintable(detail));
    }
    QCoreApplication::processEvents();
}
