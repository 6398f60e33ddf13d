#pragma once

// The "Transmitted Packet" and "Received Packet" boxes of the Packets page, and the box that
// tells the operator a byte did not fit in the transmit buffer.

#include <QObject>
#include <cstdint>

#include "app/FormContext.h"

class QLineEdit;

class TPacketBoxes : public QObject {
    Q_OBJECT
public:
    explicit TPacketBoxes(const TFormContext& context);

    // Tx box `index` (0 command ... 4 checksum) shows `value`.
    void ShowTransmitted(int index, uint8_t value);
    // The Rx boxes show the receive window as it stands, and "Bytes In Packet:" the count the
    // last move left.
    void ShowReceived();

private:
    // The window moved: shown once the event loop is free, so that a batch of packets drained
    // at once costs one update of the boxes, not one per packet.
    void WindowMoved(int bytesInPacket);

    TFormContext C;
    int BytesInPacket = 0;
    bool ShowPending = false;
};
