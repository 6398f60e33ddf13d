// Sending packets: the transmit queue, the running checksum and the "Transmitted Packet" boxes.

#include <QLineEdit>

#include "app/DorvikInterfaceForm.h"
#include "link/COMPort.h"
#include "protocol/PacketText.h"

namespace {
void ShowByte(QLineEdit* box, uint8_t b) {
    box->setText(AnsiToUnicode(ByteDisplayText(b)));
}
}  // namespace

// Bytes the device has not taken yet count toward the buffer, so a link that stops reading
// fills it and the operator is told, instead of bytes piling up unseen.
void TDorvikInterfaceForm::PushByte(uint8_t b) {
    if (!Tx.Push(b, Closing ? 0 : ComPort->BytesToWrite())) {
        Dialogs().ShowMessage(this, QStringLiteral("Error"),
                              QStringLiteral("Send buffer overflow"));
    }
}

void TDorvikInterfaceForm::BuildPacket(int c, int p1, int p2, int p3) {
    Tx.TxChecksum = 0;
    const uint8_t bytes[4] = {uint8_t(c), uint8_t(p1), uint8_t(p2), uint8_t(p3)};
    QLineEdit* const boxes[4] = {TxCommandEdit, TxParameter1Edit, TxParameter2Edit,
                                 TxParameter3Edit};
    for (int i = 0; i < 4; ++i) {
        ShowByte(boxes[i], bytes[i]);
        PushByte(bytes[i]);
    }
    const uint8_t checksum = Tx.TxChecksum;
    ShowByte(TxChecksumEdit, checksum);
    PushByte(checksum);
}

void TDorvikInterfaceForm::SendPacket(int c, int p1, int p2, int p3) {
    BuildPacket(c, p1, p2, p3);
    WriteQueued();
}

void TDorvikInterfaceForm::WriteQueued() {
    if (Closing) {
        return;
    }
    const uint32_t queued = Tx.TxLength;
    ComPort->Write(Tx.TxBuffer, Tx.TxLength);
    Tx.DropWritten(queued - Tx.TxLength);
}
