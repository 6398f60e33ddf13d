#pragma once

// A device port over memory, for tests and the fuzzer: it opens by the names it is given,
// bytes fed to it arrive as from a device, and what is written is kept. It can stall (hold what
// is written, as a far end that stopped reading) and fail (close, as an unplugged adapter).

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include "link/ArrivingBytes.h"
#include "link/BytePort.h"

class TMemoryPort : public TDevicePort {
    Q_OBJECT
public:
    explicit TMemoryPort(QObject* parent = nullptr) : TDevicePort(parent) {}

    // The names Open succeeds with (none at first).
    void SetDevices(const QStringList& names) { Devices = names; }
    // Opens when `name` is one of the devices, showing "Comms status: OK", or else "Comms
    // status: Waiting for device...". A released port opens nothing.
    bool Open(const QString& name, uint32_t baud) override;
    void Close() override { SetOpen(false); }
    void Release() override;

    // Bytes arrive; ReadyRead is emitted at once. Ignored while closed.
    void Feed(QByteArrayView bytes);
    // What has been written and taken by the far end since the last call.
    QByteArray TakeWritten();
    // While stalled, written bytes wait (BytesToWrite counts them); unstalling lets them go.
    void SetStalled(bool stalled);
    void SetOpen(bool open);
    // Closes the port as a failed read or write does, and emits Failed.
    void Fail();

    bool IsOpen() const override { return Opened; }
    bool Read(uint8_t* byte) override;
    int64_t BytesAvailable() const override { return Opened ? Incoming.Count() : 0; }
    void Write(const uint8_t* bytes, uint32_t& length) override;
    uint32_t BytesToWrite() const override { return uint32_t(Waiting.size()); }

private:
    QStringList Devices;
    bool Released = false;
    bool Opened = true;
    bool Stalled = false;
    TArrivingBytes Incoming;
    QByteArray Waiting;  // written while stalled
    QByteArray Written;
};
