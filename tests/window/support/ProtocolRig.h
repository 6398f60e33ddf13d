#pragma once

// The real main window with its port opened on a pseudo-terminal whose far end the test plays,
// for the packet protocol tests. The link timer is stopped so that only the test drives the port.

#include <QComboBox>
#include <QTimer>
#include <cstdint>
#include <vector>

#include "WindowFixture.h"
#include "link/COMPort.h"
#include "support/Pty.h"

struct TProtocolRig {
    explicit TProtocolRig(TFormOptions options = {}) : Window(std::move(options)) {
        Window->ReceiveTimer->stop();
    }

    bool OpenPort() { return Window->ComPort->Open(Peer.PortName(), 115200); }

    // Everything the program has written, once at least `count` bytes have arrived.
    std::vector<uint8_t> ReadWire(size_t count) {
        WaitUntil([&] {
            const std::vector<uint8_t> more = Peer.ReadAvailable();
            Wire.insert(Wire.end(), more.begin(), more.end());
            return Wire.size() >= count;
        });
        std::vector<uint8_t> bytes;
        bytes.swap(Wire);
        return bytes;
    }

    // The operator picks entry `index` of a drop-down list.
    static void Choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    TWindowUnderTest Window;
    TPtyPeer Peer;
    std::vector<uint8_t> Wire;  // read from the peer but not yet handed out
};
