/*
 * Speaks the client's half of telnet with the RFC 2217 serial port option. Take runs each arriving
 * byte through a state machine that yields data, hands option commands to Negotiate and finished
 * subnegotiations to EndSub, which stores the settings the server reports. Nothing is sent from
 * here: the caller must write out what Greeting and SetSettings return and the answers Take
 * collects. The state lives on between calls, so bytes must be fed in order and each connection
 * needs a fresh codec.
 */
#include "link/TelnetCodec.h"

namespace {
constexpr uint8_t Se = 240;
constexpr uint8_t Sb = 250;
constexpr uint8_t Will = 251;
constexpr uint8_t Wont = 252;
constexpr uint8_t Do = 253;
constexpr uint8_t Dont = 254;
constexpr uint8_t Binary = 0;
constexpr uint8_t Echo = 1;
constexpr uint8_t SuppressGoAhead = 3;
constexpr uint8_t Iac = TTelnetCodec::Iac;
constexpr uint8_t ComPort = TTelnetCodec::ComPortOption;

// RFC 2217's requests; the server answers each with its code plus 100.
constexpr uint8_t SetBaudRate = 1;
constexpr uint8_t SetDataSize = 2;
constexpr uint8_t SetParity = 3;
constexpr uint8_t SetStopSize = 4;
constexpr uint8_t ServerAnswer = 100;
// Longer than any answer read here: a server that never ends its subnegotiation costs no
// more memory than this.
constexpr qsizetype LongestSub = 16;

bool WeDo(uint8_t option) {
    return option == Binary || option == SuppressGoAhead || option == ComPort;
}
// Echo is accepted when the server offers it, though Greeting never asks for it.
bool TheyMay(uint8_t option) {
    return option == Binary || option == SuppressGoAhead || option == Echo;
}

void Say(QByteArray& to, uint8_t verb, uint8_t option) {
    to.append(char(Iac)).append(char(verb)).append(char(option));
}

// Frames one request as IAC SB 44 code value IAC SE. For 115200 baud (0x0001C200) that is 255 250
// 44 1 0 1 194 0 255 240. Only the value is escaped; the framing IACs must stay single.
QByteArray Request(uint8_t code, QByteArrayView value) {
    QByteArray request;
    request.append(char(Iac)).append(char(Sb)).append(char(ComPort)).append(char(code));
    request.append(TTelnetCodec::Escape(value));
    request.append(char(Iac)).append(char(Se));
    return request;
}
}  // namespace

// Asks only for what is still off: ser2net opens with its own offers, which may arrive (and
// be agreed) before this goes out, and an option already on is never answered again.
QByteArray TTelnetCodec::Greeting() {
    QByteArray hello;
    for (const uint8_t option : {ComPort, Binary, SuppressGoAhead}) {
        if (Ours[option] == TState::Off) {
            // Asked tells Negotiate that the server's DO is the reply to this offer and needs no
            // answer.
            Ours[option] = TState::Asked;
            Say(hello, Will, option);
        }
    }
    for (const uint8_t option : {Binary, SuppressGoAhead}) {
        if (Theirs[option] == TState::Off) {
            Theirs[option] = TState::Asked;
            Say(hello, Do, option);
        }
    }
    return hello;
}

QByteArray TTelnetCodec::SetSettings(uint32_t baud) {
    // The rate goes high byte first, whatever the byte order of this machine.
    const char rate[4] = {char(baud >> 24), char(baud >> 16), char(baud >> 8), char(baud)};
    const char dataBits = 8;
    const char parity = char(ParityNone);
    const char stopBits = char(OneStopBit);
    return Request(SetBaudRate, QByteArrayView(rate, 4)) +
           Request(SetDataSize, QByteArrayView(&dataBits, 1)) +
           Request(SetParity, QByteArrayView(&parity, 1)) +
           Request(SetStopSize, QByteArrayView(&stopBits, 1));
}

QByteArray TTelnetCodec::Escape(QByteArrayView data) {
    QByteArray escaped;
    escaped.reserve(data.size());
    for (const char c : data) {
        escaped.append(c);
        if (uint8_t(c) == Iac) {
            escaped.append(c);
        }
    }
    return escaped;
}

void TTelnetCodec::Take(QByteArrayView bytes, QByteArray& data, QByteArray& answers) {
    for (const char c : bytes) {
        const auto b = uint8_t(c);
        switch (Reading) {
            case TRead::Data:
                if (b == Iac) {
                    Reading = TRead::Command;
                } else {
                    data.append(c);
                }
                break;
            case TRead::Command:
                // Set first, for commands of a single byte; the branches for a subnegotiation or
                // an option replace it.
                Reading = TRead::Data;
                if (b == Iac) {
                    data.append(c);
                } else if (b == Sb) {
                    Sub.clear();
                    Reading = TRead::Sub;
                } else if (b >= Will) {
                    // Only WILL, WONT, DO and DONT (251 to 254) get here, as 255 was handled
                    // above. The option they speak of is the next byte, perhaps in a later call.
                    Verb = b;
                    Reading = TRead::Option;
                }
                // Any other command (no operation, go ahead, break...) carries no data.
                break;
            case TRead::Option:
                Negotiate(Verb, b, answers);
                Reading = TRead::Data;
                break;
            case TRead::Sub:
                if (b == Iac) {
                    Reading = TRead::SubCommand;
                } else if (Sub.size() < LongestSub) {
                    // Bytes past the limit are dropped, yet the subnegotiation is still read to
                    // its end, so its tail never leaks into the data.
                    Sub.append(c);
                }
                break;
            case TRead::SubCommand:
                if (b == Iac) {
                    // A doubled IAC inside a subnegotiation is one value byte of 255.
                    if (Sub.size() < LongestSub) {
                        Sub.append(c);
                    }
                    Reading = TRead::Sub;
                } else {
                    EndSub();  // IAC SE, or a command that ends a broken subnegotiation
                    Reading = TRead::Data;
                }
                break;
        }
    }
}

// Agrees to what this side wants and refuses the rest, answering only a change, so that two
// sides never echo each other's answers forever.
void TTelnetCodec::Negotiate(uint8_t verb, uint8_t option, QByteArray& answers) {
    switch (verb) {
        case Do:
            if (!WeDo(option)) {
                Say(answers, Wont, option);
            } else if (Ours[option] != TState::On) {
                // From Asked, our WILL is already out and the DO only confirms it, so the option
                // turns on in silence.
                if (Ours[option] == TState::Off) {
                    Say(answers, Will, option);
                }
                Ours[option] = TState::On;
            }
            break;
        case Dont:
            // Only an option that was on needs the WONT; a DONT that refuses our offer is final as
            // it stands.
            if (Ours[option] == TState::On) {
                Say(answers, Wont, option);
            }
            Ours[option] = TState::Off;
            // Stays set for the life of the codec, and ends the wait in SetRemote early.
            ComPortRefusal = ComPortRefusal || option == ComPort;
            break;
        case Will:
            if (!TheyMay(option)) {
                Say(answers, Dont, option);
            } else if (Theirs[option] != TState::On) {
                // As for DO: an offer we did not ask for is agreed to aloud, a reply to our own DO
                // is not.
                if (Theirs[option] == TState::Off) {
                    Say(answers, Do, option);
                }
                Theirs[option] = TState::On;
            }
            break;
        case Wont:
            if (Theirs[option] == TState::On) {
                Say(answers, Dont, option);
            }
            Theirs[option] = TState::Off;
            break;
        default:
            break;
    }
}

void TTelnetCodec::EndSub() {
    // The shortest useful answer has three bytes: the option, the code and one byte of value.
    if (Sub.size() < 3 || uint8_t(Sub[0]) != ComPort) {
        return;
    }
    const auto value = [this](int i) { return uint8_t(Sub[i]); };
    switch (value(1)) {
        case ServerAnswer + SetBaudRate:
            // The rate takes four bytes, at 2 to 5; a shorter answer is ignored and Baud keeps
            // what it had. The bytes 0 0 37 128 give 37 * 256 + 128 = 9600.
            if (Sub.size() >= 6) {
                Settings.Baud = uint32_t(value(2)) << 24 | uint32_t(value(3)) << 16 |
                                uint32_t(value(4)) << 8 | value(5);
            }
            break;
        case ServerAnswer + SetDataSize:
            Settings.DataBits = value(2);
            break;
        case ServerAnswer + SetParity:
            Settings.Parity = value(2);
            break;
        case ServerAnswer + SetStopSize:
            Settings.StopBits = value(2);
            break;
        default:
            break;  // line and modem state notices and the like
    }
}
