#pragma once

// The "Transmitted Packet" and "Received Packet" boxes of the Packets page, and the box that
// tells the operator a byte did not fit in the transmit buffer.

#include <QObject>
#include <array>
#include <cstdint>
#include <optional>

#include "app/handlers/FormContext.h"

struct TPacketsPageWidgets;
class QLineEdit;
class TFramePacer;

class TPacketBoxes : public QObject {
    Q_OBJECT
public:
    TPacketBoxes(const TFormContext& context, const TPacketsPageWidgets& packets);

    // Tx box `index` (0 command ... 4 checksum) shows `value`: at once while the boxes can be
    // seen, else when they come into view (setting a line edit's text lays it out anew, and a
    // handler answering the rover would wait for five of them).
    void ShowTransmitted(int index, uint8_t value);
    // The Rx boxes show the receive window as it stands, and "Bytes In Packet:" the count the
    // last move left.
    void ShowReceived();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window moved while the boxes can be seen: shown at the next frame, so that the boxes
    // cost one update per frame however many packets arrive (a line edit lays its text out
    // anew on every change).
    void WindowMoved();
    void ShowReceivedIfSeen();
    void ShowPendingTransmitted();
    // A byte did not fit: one box tells of it and of those refused until it closes.
    void ReportOverflow();
    void ShowOverflow();

    TFormContext C;
    const TPacketsPageWidgets& Packets;
    TFramePacer* Pacer;
    QMetaObject::Connection Following;  // to the window's moves, while the Rx boxes are seen
    bool Moved = false;                 // the window moved since the boxes last showed it
    std::array<std::optional<uint8_t>, 5> PendingTransmitted;  // Tx bytes not shown yet
    bool OverflowDue = false;  // an overflow box is on its way or open
};
