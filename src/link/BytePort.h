#pragma once

// Where the packet link's bytes come from and go to: a serial device, a block of memory in
// tests, or a recorded session played back. Reads and writes never block.

#include <QObject>
#include <cstdint>

class TBytePort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool IsOpen() const = 0;
    // True when exactly one byte was stored in `byte`; false at once when none is waiting or
    // the port is closed. A failed read closes the port.
    virtual bool Read(uint8_t* byte) = 0;
    // Bytes a Read would deliver now, one after the other.
    virtual int64_t BytesAvailable() const = 0;
    // Takes `length` bytes, which then leave in order as fast as the far end takes them; on
    // success `length` becomes 0. On a closed port, or when the write fails (the port then
    // closes), `length` is unchanged.
    virtual void Write(const uint8_t* bytes, uint32_t& length) = 0;
    // Bytes taken by Write that the far end has not taken yet.
    virtual uint32_t BytesToWrite() const = 0;

signals:
    // Bytes have arrived (from the event loop).
    void ReadyRead();
    // A read or write failed and closed the port.
    void Failed();
};
