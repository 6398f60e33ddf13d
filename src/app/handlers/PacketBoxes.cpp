#include "app/handlers/PacketBoxes.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "app/dialogs/Dialogs.h"
#include "app/widgets/FramePacer.h"
#include "app/window/FormWidgets.h"
#include "protocol/PacketText.h"
#include "station/GroundStation.h"

TPacketBoxes::TPacketBoxes(const TFormContext& context, const TPacketsPageWidgets& packets)
    : C(context), Packets(packets), Pacer(TFramePacer::Of(C.Window)) {
    connect(Pacer, &TFramePacer::FrameDue, this, &TPacketBoxes::ShowReceivedIfSeen);
    Packets.RxPacketGroupBox->installEventFilter(this);
    Packets.TxPacketGroupBox->installEventFilter(this);
    TPacketLink& link = C.Station.Link;
    connect(&link, &TPacketLink::TxByteShown, this, &TPacketBoxes::ShowTransmitted);
    connect(&link, &TPacketLink::Overflow, this, &TPacketBoxes::ReportOverflow);
}

void TPacketBoxes::ReportOverflow() {
    if (!std::exchange(OverflowDue, true)) {
        QMetaObject::invokeMethod(this, &TPacketBoxes::ShowOverflow, Qt::QueuedConnection);
    }
}

// Never inside a tick of the link: the box's event loop runs the link's ticks, so the link goes
// on noticing hang-ups and searching while the box is open.
void TPacketBoxes::ShowOverflow() {
    TLinkSupervisor& supervisor = C.Station.Supervisor;
    if (supervisor.IsClosing()) {
        return;
    }
    if (supervisor.Ticking()) {
        connect(&supervisor, &TLinkSupervisor::TickEnded, this, &TPacketBoxes::ShowOverflow,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"),
                          QStringLiteral("Send buffer overflow"));
    OverflowDue = false;
}

void TPacketBoxes::ShowTransmitted(int index, uint8_t value) {
    PendingTransmitted[size_t(index)] = value;
    if (Packets.TxPacketGroupBox->isVisible()) {
        ShowPendingTransmitted();
    }
}

void TPacketBoxes::ShowPendingTransmitted() {
    const TPacketsPageWidgets& w = Packets;
    QLineEdit* const boxes[5] = {w.TxCommandEdit, w.TxParameter1Edit, w.TxParameter2Edit,
                                 w.TxParameter3Edit, w.TxChecksumEdit};
    for (size_t i = 0; i < PendingTransmitted.size(); ++i) {
        if (const std::optional<uint8_t> value = std::exchange(PendingTransmitted[i], {})) {
            boxes[i]->setText(AnsiToUnicode(ByteDisplayText(*value)));
        }
    }
}

void TPacketBoxes::WindowMoved() {
    Moved = true;
    Pacer->RequestFrame();
}

void TPacketBoxes::ShowReceivedIfSeen() {
    if (std::exchange(Moved, false)) {
        ShowReceived();
    }
}

// The Rx boxes follow the window only while they can be seen: out of view, the link's 500
// moves a second would each call them for nothing. Coming into view, they show it as it is.
bool TPacketBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (watched == Packets.TxPacketGroupBox) {
            ShowPendingTransmitted();
        } else if (!Following) {
            Following = connect(&C.Station.Link, &TPacketLink::WindowMoved, this,
                                &TPacketBoxes::WindowMoved);
            ShowReceived();
        }
    } else if (event->type() == QEvent::Hide && watched == Packets.RxPacketGroupBox) {
        disconnect(std::exchange(Following, {}));
    }
    return QObject::eventFilter(watched, event);
}

void TPacketBoxes::ShowReceived() {
    Moved = false;
    const TPacketsPageWidgets& w = Packets;
    QLineEdit* const boxes[5] = {w.RxCommandEdit, w.RxParameter1Edit, w.RxParameter2Edit,
                                 w.RxParameter3Edit, w.RxChecksumEdit};
    const TReceiveWindow& window = C.Station.Link.Window();
    // A box whose text stays is left alone: setting a line edit's text lays it out anew.
    for (int i = 0; i < 5; ++i) {
        const QString text = AnsiToUnicode(ByteDisplayText(window.Byte(i)));
        if (boxes[i]->text() != text) {
            boxes[i]->setText(text);
        }
    }
    w.BytesInPacketLabel->setText(QString::number(C.Station.Link.BytesInPacket()));
}
