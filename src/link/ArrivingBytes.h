#pragma once

// Bytes that have arrived at a port and wait to be read, oldest first. Reading moves a mark
// instead of shifting the bytes; the buffer starts afresh once everything has been read.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

class TArrivingBytes {
public:
    void Append(QByteArrayView bytes) {
        if (ReadAt == Bytes.size()) {
            Clear();
        }
        Bytes.append(bytes);
    }
    // The oldest byte into `byte`; false when none waits.
    bool Take(uint8_t* byte) {
        if (ReadAt >= Bytes.size()) {
            return false;
        }
        *byte = static_cast<uint8_t>(Bytes[ReadAt++]);
        return true;
    }
    int64_t Count() const { return Bytes.size() - ReadAt; }
    void Clear() {
        Bytes.clear();
        ReadAt = 0;
    }

private:
    QByteArray Bytes;
    qsizetype ReadAt = 0;
};
