// Receiving packets: the sliding window, the wait with time-out and the dispatch by page.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <chrono>

#include "app/DorvikInterfaceForm.h"
#include "link/COMPort.h"
#include "protocol/PacketText.h"

namespace {

// The system's millisecond tick count, 32 bits wide like the one the time-outs were made for.
uint32_t TickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int TDorvikInterfaceForm::ReceivePacket() {
    uint8_t n = 0;
    bool slid = false;
    while (Rx.RxCount < 5 && ComPort->Read(&n)) {
        Rx.Slide(n);
        slid = true;
    }
    if (slid) {
        // The boxes show the window as it stands; intermediate slides are never painted. While
        // the link drains a batch of packets, they are shown once, when the batch is done.
        if (ReceiveDisplayHeld) {
            HeldRxCount = Rx.RxCount;
        } else {
            ShowReceiveWindow(Rx.RxCount);
        }
    }
    return Rx.Test();
}

void TDorvikInterfaceForm::ShowReceiveWindow(int count) {
    QLineEdit* const boxes[5] = {RxCommandEdit, RxParameter1Edit, RxParameter2Edit,
                                 RxParameter3Edit, RxChecksumEdit};
    // A box whose text stays is left alone: setting a line edit's text lays it out anew.
    for (int i = 0; i < 5; ++i) {
        const QString text = AnsiToUnicode(ByteDisplayText(Rx.Byte(i)));
        if (boxes[i]->text() != text) {
            boxes[i]->setText(text);
        }
    }
    BytesInPacketLabel->setText(QString::number(count));
}

void TDorvikInterfaceForm::HoldReceiveDisplay(bool hold) {
    ReceiveDisplayHeld = hold;
    if (!hold && HeldRxCount >= 0) {
        ShowReceiveWindow(HeldRxCount);
        HeldRxCount = -1;
    }
}

// Pumps events and tries to complete the window until a window completes (good or bad) or
// the time is up; between passes it sleeps until serial data, a timer or input arrives.
bool TDorvikInterfaceForm::WaitForPacket(uint32_t milliseconds) {
    const uint32_t start = TickCount();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    bool firstPass = true;
    uint32_t elapsed = 0;
    do {
        if (firstPass) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            firstPass = false;
        } else {
            wake.start(static_cast<int>(milliseconds - elapsed));
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        if (Closing) {
            return false;
        }
        RxStatus = ReceivePacket();
        elapsed = TickCount() - start;
    } while (RxStatus == 0 && elapsed < milliseconds);
    return RxStatus != 0;
}

void TDorvikInterfaceForm::DispatchPacket(int pageIndex) {
    switch (pageIndex) {
        case 0:
            if (RxStatus == 1) {
                HandleMotionTelemetry();
            }
            break;
        case 1:
            if (RxStatus == 1) {
                HandleReceiverTelemetry();
            }
            break;
        case 2:
            AddPacketLogRow();
            break;
        default:
            break;
    }
    if (RxStatus == 1) {
        HandleRoverReply();
    }
}
