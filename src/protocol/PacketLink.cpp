/*
 * Moves packets between a byte port and two buffers, the transmit queue and the receive window.
 * Sending builds five bytes in the queue and offers them to the port; receiving slides port bytes
 * into the window until it can be tested. Both waiting and polling go through ReceivePacket and
 * leave its result in RxStatus. After Release neither direction touches the port.
 */
#include "protocol/PacketLink.h"

#include <QCoreApplication>

#include "link/BytePort.h"
#include "link/LinkClock.h"

TPacketLink::TPacketLink(TLinkClock& clock, QObject* parent) : QObject(parent), Clock(clock) {}

void TPacketLink::SetPort(TBytePort* port) {
    BytePort = port;
}

// Bytes the device has not taken yet count toward the buffer, so a link that stops reading
// fills it and the operator is told, instead of bytes piling up unseen.
void TPacketLink::PushByte(uint8_t b) {
    const uint32_t inFlight = BytePort != nullptr && !Released ? BytePort->BytesToWrite() : 0;
    if (!Tx.Push(b, inFlight)) {
        ++Count.Refused;
        emit Overflow();
    }
}

void TPacketLink::BuildPacket(int c, int p1, int p2, int p3) {
    Tx.TxChecksum = 0;
    const uint8_t bytes[4] = {uint8_t(c), uint8_t(p1), uint8_t(p2), uint8_t(p3)};
    for (int i = 0; i < 4; ++i) {
        emit TxByteShown(i, bytes[i]);
        PushByte(bytes[i]);
    }
    // Read only after the four pushes have folded their bytes in; pushing the checksum itself
    // changes TxChecksum again.
    const uint8_t checksum = Tx.TxChecksum;
    emit TxByteShown(4, checksum);
    PushByte(checksum);
}

void TPacketLink::SendPacket(int c, int p1, int p2, int p3) {
    BuildPacket(c, p1, p2, p3);
    WriteQueued();
}

void TPacketLink::WriteQueued() {
    if (Released || BytePort == nullptr) {
        return;
    }
    const uint32_t queued = Tx.TxLength;
    BytePort->Write(Tx.TxBuffer, Tx.TxLength);
    // Write lowers TxLength to what it left: with 10 queued and 4 left, 6 were taken.
    const uint32_t taken = queued - Tx.TxLength;
    if (taken > 0) {
        Count.BytesOut += taken;
        // Emitted before DropWritten, which moves the tail over the bytes this view points at.
        emit BytesWritten(QByteArrayView(Tx.TxBuffer, qsizetype(taken)));
    }
    Tx.DropWritten(taken);
}

TLinkStatus TPacketLink::ReceivePacket() {
    if (Released || BytePort == nullptr) {
        return TLinkStatus::Incomplete;
    }
    // Five is enough: Test leaves RxCount at 4 or less, and the loop stops at 5.
    uint8_t read[5];
    int count = 0;
    while (Rx.RxCount < 5 && BytePort->Read(&read[count])) {
        Rx.Slide(read[count]);
        ++count;
    }
    Count.BytesIn += uint64_t(count);
    // Saved before Test, which resets a full count to 0 or 4.
    const int bytesInPacket = Rx.RxCount;
    if (count > 0) {
        BytesAtMove = bytesInPacket;
    }
    const TLinkStatus status = Rx.Test();
    if (status == TLinkStatus::Packet) {
        ++Count.GoodPackets;
    } else if (status == TLinkStatus::BadChecksum) {
        ++Count.BadWindows;
    }
    if (count > 0) {
        emit BytesRead(QByteArrayView(read, count));
        emit WindowMoved(bytesInPacket);
    }
    return status;
}

bool TPacketLink::WaitForPacket(uint32_t milliseconds) {
    const uint32_t start = Clock.TickCount();
    bool firstPass = true;
    uint32_t elapsed = 0;
    do {
        if (firstPass) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            firstPass = false;
        } else {
            Clock.WaitForEvents(milliseconds - elapsed);
        }
        // Checked after events have run, since a handler may have called Release.
        if (Released) {
            return false;
        }
        RxStatus = ReceivePacket();
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        elapsed = Clock.TickCount() - start;
    } while (RxStatus == TLinkStatus::Incomplete && elapsed < milliseconds);
    return RxStatus != TLinkStatus::Incomplete;
}

bool TPacketLink::TakePacket() {
    RxStatus = Released ? TLinkStatus::Incomplete : ReceivePacket();
    return RxStatus != TLinkStatus::Incomplete;
}
