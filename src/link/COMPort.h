#pragma once

// One serial device of the operating system at 8N1, opened exclusively, as a byte port.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "link/BytePort.h"
#include "link/OpenFailure.h"

class QSerialPort;

class TCOMPort : public TDevicePort {
    Q_OBJECT
public:
    explicit TCOMPort(QObject* parent = nullptr);
    ~TCOMPort() override;

    bool Open(const QString& name, uint32_t baud) override;
    void Close() override;
    void Release() override;

    bool IsOpen() const override;
    bool Read(uint8_t* byte) override;
    int64_t BytesAvailable() const override;
    void Write(const uint8_t* bytes, uint32_t& length) override;
    uint32_t BytesToWrite() const override;

private:
    // Shows the text; false when the port was released meanwhile (Open must stop).
    bool ShowStatus(const QString& text, const QString& detail = {});
    // Nothing when the device is open, else why it is not.
    std::optional<TOpenFailure> OpenDevice(const QString& name);
    bool GetState();
    bool SetState(uint32_t baud);
    bool SetTimeouts();
    void Fail();                 // a read or write failed: close, and tell the owner
    bool DeviceHasRoom() const;  // the device would take a byte now

    std::unique_ptr<QSerialPort> Port;
    bool PortValid = false;
    bool Released = false;
};
