#pragma once

// The real window with its port opened on a pseudo-terminal that the test plays as the rover:
// what the window sends is read back as packets, and replies are handed to the window as the
// link would hand them over.

#include <QComboBox>
#include <QWidget>
#include <memory>
#include <vector>

#include "WindowFixture.h"
#include "protocol/Packet.h"
#include "support/PacketBytes.h"
#include "support/Pty.h"

struct TRoverLink {
    // Stops the link timer (the test drives the link) and opens the port on a pty. A pty whose
    // name another test process still holds locked is replaced by a fresh one.
    explicit TRoverLink(bool roverDetected);

    // Every packet the window has written since the last call, in order. A marker packet is
    // sent and awaited, so "nothing sent" is known without waiting for a time.
    std::vector<Packet> Sent();

    // Puts a packet into the receive window as a good one and dispatches it for `page`, as
    // the link timer does with each packet it receives.
    void Receive(const Packet& packet, TStationPage page = TStationPage::Control);

    TFormProbe& Form() { return *Window; }

    TWindowUnderTest Window;
    std::unique_ptr<TPtyPeer> Peer;

private:
    std::vector<uint8_t> Pending;
};

// True when `front` lies above `back` among the children of their common parent.
bool InFrontOf(const QWidget* front, const QWidget* back);

// The operator picks item `index` of a drop-down list.
void ChooseItem(QComboBox* list, int index);
