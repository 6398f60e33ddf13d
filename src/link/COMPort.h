#pragma once

// One serial device of the operating system at 8N1: opened exclusively, with reads and writes
// that never block: a read delivers one byte, a write hands its bytes over. It tells its
// owner when bytes arrive or the device fails, so that nobody needs to poll it.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "link/OpenFailure.h"

class QSerialPort;

class TCOMPort {
public:
    // Shows one "Comms status: ..." text and pumps events; `detail` tells the whole story where
    // there is more to say (why a device cannot be opened), else it is empty. May be empty (no
    // texts shown).
    using StatusFunction = std::function<void(const QString& text, const QString& detail)>;
    // Called from the event loop when bytes have arrived, and whenever a failed read or write
    // has closed the device; may be empty.
    using ActivityFunction = std::function<void()>;

    explicit TCOMPort(StatusFunction showStatus = {}, ActivityFunction onActivity = {});
    ~TCOMPort();
    TCOMPort(const TCOMPort&) = delete;
    TCOMPort& operator=(const TCOMPort&) = delete;

    // Closes any open device, then opens `name` at `baud` 8N1. True when open and configured.
    bool Open(const QString& name, uint32_t baud);
    void Close();
    // True when exactly one byte was stored. Never blocks.
    bool Read(uint8_t* buffer);
    // Takes `length` bytes for the device without waiting for it: on success `length` becomes
    // 0 and the bytes leave in order as fast as the device takes them. On a closed port, or
    // when the write fails (the port then closes), `length` is unchanged.
    void Write(const uint8_t* buffer, uint32_t& length);
    // Bytes taken by Write that the device has not taken yet.
    uint32_t BytesToWrite() const;
    bool IsOpen() const;
    // True when a Read would deliver a byte now.
    bool HasData() const;
    // Closes the device for good: an Open in progress (inside a status pump) stops at once.
    void Release();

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
    StatusFunction StatusPanel;
    ActivityFunction Activity;
};
