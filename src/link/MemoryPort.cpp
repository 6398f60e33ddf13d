#include "link/MemoryPort.h"

void TMemoryPort::Feed(QByteArrayView bytes) {
    if (!Open || bytes.isEmpty()) {
        return;
    }
    if (ReadAt == Incoming.size()) {
        Incoming.clear();
        ReadAt = 0;
    }
    Incoming.append(bytes);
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
    Open = open;
    if (!Open) {
        Incoming.clear();
        ReadAt = 0;
        Waiting.clear();
    }
}

void TMemoryPort::Fail() {
    if (Open) {
        SetOpen(false);
        emit Failed();
    }
}

bool TMemoryPort::Read(uint8_t* byte) {
    if (!Open || ReadAt >= Incoming.size()) {
        return false;
    }
    *byte = static_cast<uint8_t>(Incoming[ReadAt++]);
    return true;
}

void TMemoryPort::Write(const uint8_t* bytes, uint32_t& length) {
    if (!Open) {
        return;
    }
    (Stalled ? Waiting : Written).append(reinterpret_cast<const char*>(bytes), qsizetype(length));
    length = 0;
}
