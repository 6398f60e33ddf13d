/*
 * Plays the rover's end of the line for window tests. Outgoing traffic crosses a real
 * pseudo-terminal and is cut into packets by Sent, while Receive skips the terminal and hands a
 * packet to the window's handlers. The link timer is stopped first, so nothing but the test moves
 * the link.
 */
#include "RoverLink.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>
#include <algorithm>

#include "link/COMPort.h"

namespace {
// An EEPROM write no handler ever sends: it marks the end of what the window sent.
const Packet Marker = Packet::Make(0x07, 0xA5, 0x5A, 0xC3);
}  // namespace

TRoverLink::TRoverLink(bool roverDetected) {
    Window->ReceiveTimer->stop();
    for (int attempt = 0; attempt < 10 && !Window->ComPort->IsOpen(); ++attempt) {
        // The new terminal is created before the assignment destroys the old one, so a retry does
        // not get the same name back.
        Peer = std::make_unique<TPtyPeer>();
        Window->ComPort->Open(Peer->PortName(), 115200);
    }
    if (!Window->ComPort->IsOpen()) {
        ADD_FAILURE() << "cannot open " << Peer->SlaveName();
    }
    if (roverDetected) {
        Window->Supervisor.MarkRoverDetected();
    }
}

std::vector<Packet> TRoverLink::Sent() {
    Window->Link.SendPacket(Marker.Command, Marker.Parameter1, Marker.Parameter2,
                            Marker.Parameter3);
    const auto marker = Marker.Bytes();
    const auto endsWithMarker = [&] {
        const auto more = Peer->ReadAvailable();
        Pending.insert(Pending.end(), more.begin(), more.end());
        // Bytes may come in pieces, so Pending gathers them across polls until the marker is its
        // tail.
        return Pending.size() >= 5 && std::equal(marker.begin(), marker.end(), Pending.end() - 5);
    };
    if (!WaitUntil(endsWithMarker)) {
        ADD_FAILURE() << "the marker never came; the window wrote " << Pending.size() << " bytes";
        Pending.clear();
        return {};
    }
    std::vector<Packet> packets;
    // Stops before the marker: with 15 bytes the packets at 0 and 5 are taken and the one at 10 is
    // left out. The wait guarantees at least 5 bytes, so the subtraction cannot wrap.
    for (size_t i = 0; i + 5 <= Pending.size() - 5; i += 5) {
        packets.push_back(
            Packet{Pending[i], Pending[i + 1], Pending[i + 2], Pending[i + 3], Pending[i + 4]});
    }
    EXPECT_EQ(Pending.size() % 5, 0u) << "bytes outside whole packets";
    Pending.clear();
    return packets;
}

void TRoverLink::Receive(const Packet& packet, TStationPage page) {
    Window->Receive(packet, page);
}

bool InFrontOf(const QWidget* front, const QWidget* back) {
    // Two top-level widgets both have a null parent, which would otherwise pass as a common one.
    if (front->parent() == nullptr || front->parent() != back->parent()) {
        ADD_FAILURE() << "not siblings: " << front->objectName().toStdString() << ", "
                      << back->objectName().toStdString();
        return false;
    }
    const QObjectList& stack = front->parent()->children();  // bottom first
    return stack.indexOf(front) > stack.indexOf(back);
}

void ChooseItem(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so handlers connected
    // to it need this.
    emit list->activated(index);
}
