#pragma once

// The station's device port: each Open picks the serial port or the network port by the name
// it is given (a network address has a scheme, tcp:// or rfc2217://), and the port it picked
// serves until the next Open.

#include <QString>
#include <cstdint>

#include "link/BytePort.h"
#include "link/COMPort.h"
#include "link/NetworkPort.h"

class TPortByName : public TDevicePort {
    Q_OBJECT
public:
    explicit TPortByName(QObject* parent = nullptr);

    bool Open(const QString& name, uint32_t baud) override;
    void Close() override { Current->Close(); }
    void Release() override;

    bool IsOpen() const override { return Current->IsOpen(); }
    bool Read(uint8_t* byte) override { return Current->Read(byte); }
    int64_t BytesAvailable() const override { return Current->BytesAvailable(); }
    void Write(const uint8_t* bytes, uint32_t& length) override { Current->Write(bytes, length); }
    uint32_t BytesToWrite() const override { return Current->BytesToWrite(); }

    // True while the port in use is a network port.
    bool OnNetwork() const { return Current == &Network; }

protected:
    // The two ports tell their status (and pump events for it) once someone listens here, as
    // each does alone. Called with Qt's connection lock held: it only connects.
    void connectNotify(const QMetaMethod& signal) override;

private:
    void Forward(TDevicePort& port);

    TCOMPort Serial;
    TNetworkPort Network;
    TDevicePort* Current = &Serial;
    bool StatusForwarded = false;
};
