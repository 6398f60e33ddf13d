/*
 * Traffic runs through three byte stores: fed bytes wait in Incoming until Read takes them, and
 * written bytes go to Written, or to Waiting while the port is stalled. Opened changes only in
 * SetOpen, so however the port closes, unread and waiting bytes are dropped while Written stays
 * for TakeWritten.
 */
#include "link/MemoryPort.h"

bool TMemoryPort::Open(const QString& name, uint32_t) {
    SetOpen(false);
    if (Released) {
        return false;
    }
    const bool found = Devices.contains(name);
    SetOpen(found);
    emit StatusShown(found ? QStringLiteral("Comms status: OK")
                           : QStringLiteral("Comms status: Waiting for device..."),
                     {});
    return found;
}

void TMemoryPort::Release() {
    Released = true;
    SetOpen(false);
}

void TMemoryPort::Feed(QByteArrayView bytes) {
    if (!Opened || bytes.isEmpty()) {
        return;
    }
    Incoming.Append(bytes);
    emit ReadyRead();
}

QByteArray TMemoryPort::TakeWritten() {
    return std::exchange(Written, {});
}

void TMemoryPort::SetStalled(bool stalled) {
    Stalled = stalled;
    if (!Stalled) {
        Written.append(std::exchange(Waiting, {}));
    }
}

void TMemoryPort::SetOpen(bool open) {
    Opened = open;
    if (!Opened) {
        Incoming.Clear();
        Waiting.clear();
    }
}

void TMemoryPort::Fail() {
    if (Opened) {
        // Closed before the signal, so a handler of Failed already finds IsOpen false.
        SetOpen(false);
        emit Failed();
    }
}

bool TMemoryPort::Read(uint8_t* byte) {
    return Opened && Incoming.Take(byte);
}

void TMemoryPort::Write(const uint8_t* bytes, uint32_t& length) {
    if (!Opened) {
        return;
    }
    (Stalled ? Waiting : Written).append(reinterpret_cast<const char*>(bytes), qsizetype(length));
    // Zero tells the caller that everything was taken, even when stalled; a closed port leaves the
    // length as it was.
    length = 0;
}
