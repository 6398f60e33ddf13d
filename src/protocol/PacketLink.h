#pragma once

// Packets over a byte port: the 100-byte transmit queue with its running checksum, and the
// five-byte receive window that frames the incoming stream. It knows nothing of what the
// packets mean or where they are shown: it tells with signals.

#include <QByteArrayView>
#include <QObject>
#include <cstdint>

#include "protocol/Packet.h"
#include "protocol/ReceiveWindow.h"
#include "protocol/TransmitQueue.h"

class TBytePort;
class TLinkClock;

class TPacketLink : public QObject {
    Q_OBJECT
public:
    // Counts of what went through the link since it was made.
    struct TCounts {
        uint64_t GoodPackets = 0;  // windows that passed their checksum
        uint64_t BadWindows = 0;   // windows that failed it (framing errors)
        uint64_t BytesIn = 0;
        uint64_t BytesOut = 0;  // bytes handed to the port
        uint64_t Refused = 0;   // bytes refused because the queue was full
    };

    explicit TPacketLink(TLinkClock& clock, QObject* parent = nullptr);

    // The port the link talks through (not owned); null for none. Queued bytes stay queued.
    void SetPort(TBytePort* port);
    TBytePort* Port() const { return BytePort; }

    // ---- Transmission ----
    // Appends one byte to the queue and folds it into the checksum. Bytes the port has not
    // passed on yet count as queued; when the queue is full the byte is dropped and Overflow
    // is emitted (once per byte).
    void PushByte(uint8_t b);
    // Clears the checksum and pushes c, p1, p2, p3 (their low eight bits) and the checksum,
    // announcing each byte with TxByteShown just before it is pushed.
    void BuildPacket(int c, int p1, int p2, int p3);
    // BuildPacket, then WriteQueued. It never waits for an answer.
    void SendPacket(int c, int p1, int p2, int p3);
    // Hands everything queued to the port; what it does not take stays queued, in order.
    void WriteQueued();
    const TTransmitQueue& Transmit() const { return Tx; }

    // ---- Reception ----
    // Reads what the port holds into the window, at most up to one complete window, and tells
    // what it completed. Never blocks.
    TLinkStatus ReceivePacket();
    // Processes events and tries to complete the window until one completes (good or bad) or
    // `milliseconds` have passed; sleeps on events between tries. 0 makes exactly one try.
    // Stores each result as Status(); true when a window completed.
    bool WaitForPacket(uint32_t milliseconds);
    // One try without processing events: ReceivePacket, stored as Status(). True when a
    // window completed. Takes the packets already here one after the other.
    bool TakePacket();
    // The result of the last try and the window it is about.
    TLinkStatus Status() const { return RxStatus; }
    const TReceiveWindow& Window() const { return Rx; }
    // The bytes of a candidate packet (1 to 5) the window held after its last move, before
    // its checksum was tested; 0 before any.
    int BytesInPacket() const { return BytesAtMove; }
    Packet Current() const { return Rx.AsPacket(); }
    const TCounts& Counts() const { return Count; }
    // The clock the link waits by, for those that time what goes through it.
    TLinkClock& LinkClock() const { return Clock; }

    // Nothing is written or read from now on: the owner is closing and the port may be gone.
    // A wait in progress ends at its next pass.
    void Release() { Released = true; }
    bool IsReleased() const { return Released; }

signals:
    // Byte `index` (0 command ... 4 checksum) of the packet being built, before it is pushed.
    void TxByteShown(int index, uint8_t value);
    // A byte did not fit in the transmit queue.
    void Overflow();
    // Bytes read moved the receive window; it held `bytesInPacket` bytes of a candidate
    // packet (1 to 5) before its checksum was tested.
    void WindowMoved(int bytesInPacket);
    // What one read took from the port, and what one write handed to it, as it happens.
    void BytesRead(QByteArrayView bytes);
    void BytesWritten(QByteArrayView bytes);

private:
    TLinkClock& Clock;
    TBytePort* BytePort = nullptr;
    TTransmitQueue Tx;
    TReceiveWindow Rx;
    int BytesAtMove = 0;
    TLinkStatus RxStatus = TLinkStatus::Incomplete;
    TCounts Count;
    bool Released = false;
};
