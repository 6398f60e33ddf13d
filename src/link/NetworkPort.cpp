/*
 * Connects to a serial port server over TCP and serves the link as a device port. Open closes the
 * old link, parses the address, connects, for rfc2217 also negotiates and sets the remote serial
 * port, and only then sets PortValid. Its waits and status messages pump the event loop, so
 * Release or a lost connection can come in the middle; the code rechecks Released and the socket
 * afterwards. Arriving bytes pass through TakeArrived, and for telnet through Codec, into
 * Incoming, which Read empties. A link lost while open ends in Fail.
 */
#include "link/NetworkPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaMethod>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

using TProblem = std::pair<QString, QString>;  // the status text and the story

QString Endpoint(const TNetworkAddress& address) {
    return NetworkName(address).section(QStringLiteral("://"), 1);
}

QString ParityName(uint8_t code) {
    switch (code) {
        case 1:
            return QStringLiteral("no");
        case 2:
            return QStringLiteral("odd");
        case 3:
            return QStringLiteral("even");
        case 4:
            return QStringLiteral("mark");
        case 5:
            return QStringLiteral("space");
        default:
            return QStringLiteral("unknown (%1)").arg(code);
    }
}

QString StopBitsName(uint8_t code) {
    switch (code) {
        case 1:
            return QStringLiteral("one stop bit");
        case 2:
            return QStringLiteral("two stop bits");
        case 3:
            return QStringLiteral("one and a half stop bits");
        default:
            return QStringLiteral("unknown stop bits (%1)").arg(code);
    }
}

// Reads all four optionals unchecked, so call it only when Complete() holds. SetRemote checks that
// first, and Open uses it for telnet only after SetRemote succeeded.
QString SettingsText(const TRemoteSettings& s) {
    return QStringLiteral("%1 baud, %2 data bits, %3 parity, %4")
        .arg(*s.Baud)
        .arg(*s.DataBits)
        .arg(ParityName(*s.Parity), StopBitsName(*s.StopBits));
}

// A connection whose far end vanished without a word (a cable pulled, a host switched off)
// is found dead within seconds rather than hours.
void WatchForSilentLoss([[maybe_unused]] QTcpSocket& socket) {
#ifdef Q_OS_LINUX
    // The socket must be connected, or there is no descriptor to set. An idle link is probed after
    // 5 s, then every 2 s; three unanswered probes end it after about 5 + 3 * 2 = 11 s. Sent data
    // may stay unacknowledged for 10 s.
    const int fd = int(socket.socketDescriptor());
    const int idle = 5, interval = 2, probes = 3;  // s, s, count
    const unsigned unacknowledged = 10000;         // ms
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged, sizeof unacknowledged);
#endif
}

}  // namespace

TNetworkPort::TNetworkPort(QObject* parent)
    : TDevicePort(parent), Socket(std::make_unique<QTcpSocket>()) {
    connect(Socket.get(), &QTcpSocket::readyRead, this, &TNetworkPort::TakeArrived);
    // A dropped connection or a failed send ends the link, from the event loop.
    connect(Socket.get(), &QTcpSocket::errorOccurred, this, [this] {
        // During Open PortValid is still false, so a failed connection is reported by Connect and
        // not as Failed. One loss can raise both this signal and disconnected; the first clears
        // PortValid, so the second does nothing.
        if (PortValid) {
            Fail();
        }
    });
    connect(Socket.get(), &QTcpSocket::disconnected, this, [this] {
        if (PortValid) {
            Fail();
        }
    });
}

TNetworkPort::~TNetworkPort() {
    // Aborts the socket while Codec and Incoming still exist: Socket is declared before them and
    // so is destroyed after them.
    Close();
}

bool TNetworkPort::Open(const QString& name, uint32_t baud) {
    Close();
    if (Released) {
        return false;
    }
    QString error;
    const std::optional<TNetworkAddress> address = ReadNetworkAddress(name, DeviceSchemes, error);
    if (!address) {
        ShowStatus(QStringLiteral("Comms status: Bad address"), error);
        return false;
    }
    Telnet = address->Scheme == QStringLiteral("rfc2217");
    // Option states and reported settings of an earlier server must not count for this one: an old
    // acceptance would end the first wait in SetRemote at once.
    Codec = TTelnetCodec();
    if (!ShowStatus(QStringLiteral("Comms status: Opening port..."))) {
        return false;
    }
    std::optional<TProblem> problem = Connect(*address);
    if (!problem && Telnet) {
        if (!ShowStatus(QStringLiteral("Comms status: Setting state..."))) {
            Close();
            return false;
        }
        problem = SetRemote(name, baud);
    }
    // Must come before the check of the problem: a release makes Connect and SetRemote return an
    // empty one, which would otherwise be shown as a blank status.
    if (Released) {
        Close();
        return false;
    }
    if (problem) {
        Close();
        ShowStatus(problem->first, problem->second);
        return false;
    }
    PortValid = true;
    const QString story =
        Telnet ? QStringLiteral("%1 is open; the server set its serial port to %2.")
                     .arg(name, SettingsText(Codec.Reported()))
               : QStringLiteral("%1 is open; the server's own serial settings apply.").arg(name);
    // Showing the status pumps events, in which the connection may drop and Fail may run, so
    // PortValid is read again after it.
    return ShowStatus(QStringLiteral("Comms status: OK"), story) && PortValid;
}

std::optional<TProblem> TNetworkPort::Connect(const TNetworkAddress& address) {
    const QString endpoint = Endpoint(address);
    Socket->connectToHost(address.Host, address.Port);
    // The connection is made in the background. Unconnected here means the attempt has failed; any
    // state in between means it is still looking up the host or connecting.
    WaitFor([this] {
        const QAbstractSocket::SocketState state = Socket->state();
        return state == QAbstractSocket::ConnectedState ||
               state == QAbstractSocket::UnconnectedState;
    });
    if (Released) {
        return TProblem{};
    }
    if (Socket->state() == QAbstractSocket::ConnectedState) {
        Socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Turns the probes on; WatchForSilentLoss only sets their timing.
        Socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        WatchForSilentLoss(*Socket);
        return std::nullopt;
    }
    // Either our own wait ran out with the attempt still under way, or the system gave up first.
    // Both read as a timeout.
    if (Socket->state() != QAbstractSocket::UnconnectedState ||
        Socket->error() == QAbstractSocket::SocketTimeoutError) {
        return TProblem{QStringLiteral("Comms status: Timed out"),
                        QStringLiteral("%1 did not answer within %2 s: is the host up and "
                                       "reachable from here?")
                            .arg(endpoint)
                            .arg(Wait / 1000.0)};
    }
    switch (Socket->error()) {
        case QAbstractSocket::ConnectionRefusedError:
            return TProblem{QStringLiteral("Comms status: Connection refused"),
                            QStringLiteral("%1 refused the connection: is ser2net running "
                                           "there, and serving that port?")
                                .arg(endpoint)};
        case QAbstractSocket::HostNotFoundError:
            return TProblem{
                QStringLiteral("Comms status: Host not found"),
                QStringLiteral("The host %1 is not known: check its name.").arg(address.Host)};
        default:
            return TProblem{
                QStringLiteral("Comms status: Cannot connect"),
                QStringLiteral("Cannot connect to %1: %2.").arg(endpoint, Socket->errorString())};
    }
}

// The serial port control option first, then the settings; the server answers each setting
// with the value it now uses, which must be the one asked for.
std::optional<TProblem> TNetworkPort::SetRemote(const QString& name, uint32_t baud) {
    const auto refused = [](const QString& story) {
        return TProblem{QStringLiteral("Comms status: Settings refused by the server"), story};
    };
    // The answers come in through TakeArrived while WaitFor pumps events, and change the same
    // Codec that the condition looks at.
    Socket->write(Codec.Greeting());
    WaitFor([this] { return Codec.ComPortAccepted() || Codec.ComPortRefused(); });
    if (Released) {
        return TProblem{};
    }
    // Checked before the option, so that a server which hung up is not reported as one that lacks
    // RFC 2217.
    if (Socket->state() != QAbstractSocket::ConnectedState) {
        return refused(QStringLiteral("%1 closed the connection before it took the serial "
                                      "settings: is the device there in use or missing?")
                           .arg(name));
    }
    // Covers both an explicit refusal and no answer within the wait.
    if (!Codec.ComPortAccepted()) {
        return refused(QStringLiteral("%1 does not let this side set the serial port (RFC 2217): "
                                      "if it serves raw bytes, use tcp:// instead.")
                           .arg(name));
    }
    Socket->write(TTelnetCodec::SetSettings(baud));
    WaitFor([this] { return Codec.Reported().Complete(); });
    if (Released) {
        return TProblem{};
    }
    const TRemoteSettings& got = Codec.Reported();
    if (!got.Complete()) {
        return refused(QStringLiteral("%1 did not confirm the serial settings within %2 s.")
                           .arg(name)
                           .arg(Wait / 1000.0));
    }
    // A server may settle on another value than the one asked for: asked for 115200 and answering
    // 57600, it is refused here, since the two ends would run at different speeds.
    if (*got.Baud != baud || *got.DataBits != 8 || *got.Parity != TTelnetCodec::ParityNone ||
        *got.StopBits != TTelnetCodec::OneStopBit) {
        return refused(QStringLiteral("%1 set %2 instead of %3 baud, 8 data bits, no parity, "
                                      "one stop bit.")
                           .arg(name, SettingsText(got))
                           .arg(baud));
    }
    return std::nullopt;
}

// Checks the condition after each round of events and once more at the end, so a condition met by
// the last round counts even when the time is up. The callers then look at the state themselves to
// tell success, timeout and release apart.
template <typename Condition>
bool TNetworkPort::WaitFor(Condition done) {
    const QDeadlineTimer deadline(Wait, Qt::PreciseTimer);
    while (!done() && !Released && !deadline.hasExpired()) {
        QTimer wake;  // the wait ends on time even when nothing else happens
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        // The time left may have reached 0 since the loop's check, hence at least 1 ms.
        wake.start(int(std::max<qint64>(deadline.remainingTime(), 1)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return done();
}

// Can be called at any time, also on a closed port. Unread bytes and data still waiting to be sent
// are dropped. The socket's signals are blocked during the abort, so closing on purpose never
// looks like a failure.
void TNetworkPort::Close() {
    PortValid = false;
    Incoming.Clear();
    if (Socket->state() != QAbstractSocket::UnconnectedState) {
        const QSignalBlocker quiet(Socket.get());
        Socket->abort();
    }
}

void TNetworkPort::Release() {
    // Never set back: a wait in progress ends at its next check, and every later Open returns
    // false.
    Released = true;
    Close();
}

bool TNetworkPort::Read(uint8_t* byte) {
    return PortValid && Incoming.Take(byte);
}

// The socket takes everything and sends what the network takes now; the rest leaves from
// the event loop, in order. A server that stops reading leaves it waiting in BytesToWrite.
void TNetworkPort::Write(const uint8_t* bytes, uint32_t& length) {
    // Leaving `length` as it was tells the caller that nothing was taken; 0 tells it that
    // everything was.
    if (!PortValid) {
        return;
    }
    const QByteArrayView data(bytes, qsizetype(length));
    const QByteArray wire = Telnet ? TTelnetCodec::Escape(data) : data.toByteArray();
    if (Socket->write(wire) != wire.size()) {
        Fail();
        return;
    }
    Socket->flush();
    // The flush may find the connection broken and run Fail before it returns.
    if (PortValid) {
        length = 0;
    }
}

uint32_t TNetworkPort::BytesToWrite() const {
    // Counts bytes as they go on the wire, so a 0xFF waiting on a telnet link counts twice.
    return PortValid ? uint32_t(Socket->bytesToWrite()) : 0;
}

void TNetworkPort::TakeArrived() {
    const QByteArray arrived = Socket->readAll();
    if (!Telnet) {
        Incoming.Append(arrived);
    } else {
        QByteArray data;
        QByteArray answers;
        Codec.Take(arrived, data, answers);
        if (!answers.isEmpty()) {
            // The server waits for these answers, also during Open, before PortValid is set.
            Socket->write(answers);
        }
        Incoming.Append(data);
    }
    if (PortValid && Incoming.Count() > 0) {
        emit ReadyRead();
    }
}

void TNetworkPort::Fail() {
    // Close clears PortValid, so it is kept first. Failed goes out last, when listeners already
    // find the port closed.
    const bool wasOpen = PortValid;
    Close();
    if (wasOpen) {
        emit Failed();
    }
}

bool TNetworkPort::ShowStatus(const QString& text, const QString& detail) {
    if (isSignalConnected(QMetaMethod::fromSignal(&TDevicePort::StatusShown))) {
        emit StatusShown(text, detail);
        // Lets the window paint the text, but also lets a release in, which is why the result must
        // be checked. Without a listener no events are pumped.
        QCoreApplication::processEvents();
    }
    return !Released;
}
