/*
 * Replays the bytes the link reads through the reference framing model and aborts the run as soon
 * as the two disagree. Fed() queues what arrives, Reconcile() moves what was read into the model,
 * and HandedOn() and CheckAllHandedOn() compare completed windows with those reported. Reconcile()
 * has to come first each time, since the others judge the model as it stands.
 */
#include "ReceiveTrace.h"

#include "FuzzCheck.h"
#include "link/BytePort.h"
#include "protocol/PacketLink.h"

void TReceiveTrace::Fed(std::span<const uint8_t> bytes, bool portOpen) {
    if (portOpen) {
        Unread.insert(Unread.end(), bytes.begin(), bytes.end());
    }
}

// A closing port drops everything unread at once, and bytes are fed only between calls, so
// the bytes read come first and any drop takes all the rest.
void TReceiveTrace::Reconcile(const TPacketLink& link, const TBytePort& port) {
    const TPacketLink::TCounts& counts = link.Counts();
    // The lower bound is tested first because the subtraction is unsigned and would wrap. The
    // upper bound keeps the loop below from popping an empty queue.
    FuzzCheck(counts.BytesIn >= Read && counts.BytesIn - Read <= Unread.size(),
              "the link reads only bytes that arrived at the port");
    for (; Read < counts.BytesIn; ++Read) {
        Framing.Take(Unread.front());
        Unread.pop_front();
    }
    const int64_t available = port.BytesAvailable();
    // With three bytes unread, a port reporting 0 has dropped them; one reporting 2 fails the run.
    if (available != int64_t(Unread.size())) {
        FuzzCheck(available == 0, "the port holds exactly the bytes fed and not read");
        Unread.clear();
    }
    const TReceiveWindow& window = link.Window();
    for (int i = 0; i < 5; ++i) {
        FuzzCheck(window.Byte(i) == Framing.Window[size_t(i)],
                  "the receive window holds the last five bytes read");
    }
    FuzzCheck(window.RxCount == Framing.Count, "the receive window counts as the model does");
    FuzzCheck(counts.GoodPackets == Framing.Good, "the link counts the good windows");
    FuzzCheck(counts.BadWindows == Framing.Bad, "the link counts the bad windows");
}

void TReceiveTrace::HandedOn(TLinkStatus status, const Packet& packet) {
    FuzzCheck(Framing.Completed() == Handed + 1,
              "each window handed on is the one new window completed");
    FuzzCheck(status == Framing.Last, "a window is handed on with its own status");
    FuzzCheck(packet.Bytes() == Framing.Window, "the packet handed on is the window's bytes");
    ++Handed;
}

void TReceiveTrace::CheckAllHandedOn() const {
    FuzzCheck(Framing.Completed() == Handed, "every completed window is handed on");
}
