#pragma once

// Where the packet link's bytes come from and go to: a serial device, a block of memory in
// tests, or a recorded session played back. Reads and writes never block.

#include <QObject>
#include <QString>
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

// A byte port that is opened by name, as a serial device is: what the link supervisor
// searches, greets and reopens.
class TDevicePort : public TBytePort {
    Q_OBJECT
public:
    using TBytePort::TBytePort;

    // Closes any open device, then opens `name` at `baud` 8N1, reporting each step with
    // StatusShown. True when open and configured.
    virtual bool Open(const QString& name, uint32_t baud) = 0;
    virtual void Close() = 0;
    // Closes the device for good: an Open in progress (inside a status pump) stops at once.
    virtual void Release() = 0;
    // True once the port's bytes have run out for good (a replay played to its end): what they
    // showed stays on show rather than being cleared as for a lost link.
    virtual bool HasEnded() const { return false; }

signals:
    // One "Comms status: ..." text of Open. `detail` tells the whole story where there is more
    // to say (why a device cannot be opened), else it is empty. While anyone listens, pending
    // events are processed after each text, so that it shows at once.
    void StatusShown(const QString& text, const QString& detail);
    // The device's link ended only to start again at once (a replay moved back in time): it
    // can be opened again without the search's waits.
    void LinkRestarted();
};
