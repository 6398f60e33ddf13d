#pragma once

// The packet composer of the Packets page: catalogue packets, and hand-made packets sent whole
// or one byte per click.

#include <QObject>
#include <cstdint>

#include "app/handlers/FormContext.h"

struct TPacketsPageWidgets;
class TPacketBoxes;

class TComposerHandlers : public QObject {
    Q_OBJECT
public:
    // Byte-by-byte sending shows each byte through `boxes`.
    TComposerHandlers(const TFormContext& context, const TPacketsPageWidgets& packets,
                      TPacketBoxes& boxes);

    void AutoCommandBoxChange();
    void AutoSendBtnClick();
    void ManSendBtnClick();
    void OneByteCheckBoxClick();

    // The position in the packet of the next byte to send byte by byte: 0 command ... 4
    // checksum.
    uint8_t OneByteStep() const { return Step; }

private:
    TFormContext C;
    const TPacketsPageWidgets& Packets;
    TPacketBoxes& Boxes;
    uint8_t Step = 0;
};
