/*
 * Frames packets by sliding one byte at a time and testing the checksum once five are counted.
 */
#include "protocol/ReceiveWindow.h"

void TReceiveWindow::Slide(uint8_t n) {
    RxCommand = RxParameter1;
    RxParameter1 = RxParameter2;
    RxParameter2 = RxParameter3;
    RxParameter3 = RxChecksum;
    RxChecksum = n;
    ++RxCount;
}

TLinkStatus TReceiveWindow::Test() {
    if (RxCount != 5) {
        return TLinkStatus::Incomplete;
    }
    if (AsPacket().IsValid()) {
        RxCount = 0;
        return TLinkStatus::Packet;
    }
    // The four newer bytes stay counted, so the next byte completes another candidate, shifted by
    // one, until the framing matches again.
    RxCount = 4;
    return TLinkStatus::BadChecksum;
}

uint8_t TReceiveWindow::Byte(int i) const {
    switch (i) {
        case 0:
            return RxCommand;
        case 1:
            return RxParameter1;
        case 2:
            return RxParameter2;
        case 3:
            return RxParameter3;
        default:
            return RxChecksum;
    }
}
