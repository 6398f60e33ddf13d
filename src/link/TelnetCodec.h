#pragma once

// The telnet side of an RFC 2217 port: the option negotiation (the serial port control option
// and binary transmission both ways), the serial settings asked of the remote port and the
// server's answers, and the escaping of the byte 0xFF (IAC) in the data both ways.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <optional>

// The remote serial port's settings as the server reports them, in RFC 2217's codes.
struct TRemoteSettings {
    std::optional<uint32_t> Baud;
    std::optional<uint8_t> DataBits;  // 5 to 8
    std::optional<uint8_t> Parity;    // 1 none, 2 odd, 3 even, 4 mark, 5 space
    std::optional<uint8_t> StopBits;  // 1 one, 2 two, 3 one and a half

    bool Complete() const { return Baud && DataBits && Parity && StopBits; }
};

class TTelnetCodec {
public:
    static constexpr uint8_t Iac = 255;
    static constexpr uint8_t ComPortOption = 44;
    static constexpr uint8_t ParityNone = 1;
    static constexpr uint8_t OneStopBit = 1;

    // What the client says first: it will control the serial port and send binary, and asks
    // the server to send binary and without go-ahead; what the server already agreed to is
    // not asked again.
    QByteArray Greeting();
    // Asks the remote port for `baud`, 8 data bits, no parity and one stop bit.
    static QByteArray SetSettings(uint32_t baud);
    // `data` with every 0xFF doubled, as telnet sends it.
    static QByteArray Escape(QByteArrayView data);

    // Reads what the server sent: its data bytes are appended to `data`, the answers the
    // negotiation needs to `answers`; commands split across calls are completed later.
    void Take(QByteArrayView bytes, QByteArray& data, QByteArray& answers);

    // The server agreed to (or refused) the serial port control option.
    bool ComPortAccepted() const { return Ours[ComPortOption] == TState::On; }
    bool ComPortRefused() const { return ComPortRefusal; }
    const TRemoteSettings& Reported() const { return Settings; }

private:
    enum class TState : uint8_t { Off, Asked, On };
    enum class TRead : uint8_t { Data, Command, Option, Sub, SubCommand };

    void Negotiate(uint8_t verb, uint8_t option, QByteArray& answers);
    void EndSub();

    std::array<TState, 256> Ours{};    // options this side performs
    std::array<TState, 256> Theirs{};  // options the server performs
    TRead Reading = TRead::Data;
    uint8_t Verb = 0;
    QByteArray Sub;
    TRemoteSettings Settings;
    bool ComPortRefusal = false;
};
