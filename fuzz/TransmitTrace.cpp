/*
 * Keeps a model of the bytes in transit and compares it with the link and the port. An offered
 * byte stays pending until the next offer or check accepts it, or a refusal discards it. Each
 * check then splits the accepted bytes, oldest first, into dropped, let out, held by the port and
 * still queued, and forgets the first two groups.
 */
#include "TransmitTrace.h"

#include <algorithm>

#include "FuzzCheck.h"
#include "link/MemoryPort.h"
#include "protocol/PacketLink.h"

void TTransmitTrace::Offered(uint8_t b) {
    AcceptOffered();
    Offer = b;
}

void TTransmitTrace::Refused() {
    // A refusal must arrive before the next offer or check, which would already have counted the
    // byte as accepted.
    FuzzCheck(Offer.has_value(), "an overflow refuses the byte just offered");
    Offer.reset();
    ++Refusals;
}

// A byte offered and not refused before the next one (or the next check) was accepted.
void TTransmitTrace::AcceptOffered() {
    if (Offer) {
        Accepted.push_back(*Offer);
        Offer.reset();
    }
}

void TTransmitTrace::SetStalled(bool stalled) {
    Stalled = stalled;
    // Remembers a stall that ends before the next check, since bytes may have been lost meanwhile.
    StalledSinceCheck = StalledSinceCheck || stalled;
}

void TTransmitTrace::Check(const TPacketLink& link, TMemoryPort& port) {
    AcceptOffered();
    const TPacketLink::TCounts& counts = link.Counts();
    FuzzCheck(counts.Refused == Refusals, "every refused byte is announced by an overflow");
    const QByteArray out = port.TakeWritten();
    const size_t held = port.BytesToWrite();
    const TTransmitQueue& queue = link.Transmit();
    FuzzCheck(queue.TxLength + held <= TTransmitQueue::Capacity,
              "the queue and the bytes the port holds fit in 100 bytes");
    const size_t kept = size_t(out.size()) + held + queue.TxLength;
    FuzzCheck(Accepted.size() >= kept, "the port lets out only bytes the link accepted");
    // With 12 accepted, 5 let out, none held and 4 queued, 3 were dropped, so the output must
    // match from index 3. The check above keeps this unsigned subtraction from wrapping.
    const size_t dropped = Accepted.size() - kept;
    FuzzCheck(StalledSinceCheck || (dropped == 0 && held == 0),
              "a port that does not stall lets every byte out at once");
    FuzzCheck(std::equal(out.begin(), out.end(), Accepted.begin() + ptrdiff_t(dropped),
                         [](char a, uint8_t b) { return uint8_t(a) == b; }),
              "the port lets the accepted bytes out once each, in order");
    FuzzCheck(std::equal(queue.TxBuffer, queue.TxBuffer + queue.TxLength,
                         Accepted.end() - ptrdiff_t(queue.TxLength)),
              "the queue holds the newest accepted bytes, in order");
    Accepted.erase(Accepted.begin(), Accepted.begin() + ptrdiff_t(dropped + size_t(out.size())));
    Gone += dropped + size_t(out.size());
    // Held bytes count as handed over, yet stay in Accepted until they leave or are dropped.
    FuzzCheck(counts.BytesOut == Gone + held, "the link counts the bytes handed to the port");
    // A stall still in force carries into the next interval.
    StalledSinceCheck = Stalled;
}
