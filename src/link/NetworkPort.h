#pragma once

// A serial port shared over the network, as ser2net serves one, as a device port: opened by
// its address, tcp://HOST:PORT for the raw bytes or rfc2217://HOST:PORT for a port whose
// serial settings this side sets (RFC 2217). Connecting and the settings' exchange wait on
// events, so the window keeps working meanwhile; reads and writes never block.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <memory>

#include "link/ArrivingBytes.h"
#include "link/BytePort.h"
#include "link/NetworkAddress.h"
#include "link/TelnetCodec.h"

class QTcpSocket;

class TNetworkPort : public TDevicePort {
    Q_OBJECT
public:
    // How long a connection and the server's answer to the settings may take.
    static constexpr int DefaultWait = 3000;  // ms

    explicit TNetworkPort(QObject* parent = nullptr);
    ~TNetworkPort() override;

    // `name` is a network address (see NetworkAddress.h). Shows "Comms status: Opening
    // port...", then for RFC 2217 "Comms status: Setting state...", and "Comms status: OK";
    // or the network's reason: "Connection refused", "Host not found", "Timed out", "Settings
    // refused by the server".
    bool Open(const QString& name, uint32_t baud) override;
    void Close() override;
    void Release() override;

    bool IsOpen() const override { return PortValid; }
    bool Read(uint8_t* byte) override;
    int64_t BytesAvailable() const override { return PortValid ? Incoming.Count() : 0; }
    void Write(const uint8_t* bytes, uint32_t& length) override;
    uint32_t BytesToWrite() const override;

    // The serial settings the server reported for an RFC 2217 port (empty for a raw one).
    const TRemoteSettings& RemoteSettings() const { return Codec.Reported(); }
    // For tests: how long Open waits for the network.
    void SetWait(int milliseconds) { Wait = milliseconds; }

private:
    bool ShowStatus(const QString& text, const QString& detail = {});
    // Pumps events until `done` holds, the wait is over or the port is released.
    template <typename Condition>
    bool WaitFor(Condition done);
    // Nothing when connected, else the status text and the story.
    std::optional<std::pair<QString, QString>> Connect(const TNetworkAddress& address);
    std::optional<std::pair<QString, QString>> SetRemote(const QString& name, uint32_t baud);
    void TakeArrived();
    void Fail();

    std::unique_ptr<QTcpSocket> Socket;
    TTelnetCodec Codec;
    TArrivingBytes Incoming;
    bool Telnet = false;  // RFC 2217: the data is telnet's
    bool PortValid = false;
    bool Released = false;
    int Wait = DefaultWait;
};
