#include "link/NetworkAddress.h"

#include <QHostAddress>
#include <QRegularExpression>

#include "files/QuotedText.h"

namespace {
const QString SchemeMark = QStringLiteral("://");

// Letters, digits, hyphens and dots, as host names are spelt; the resolver judges the rest.
bool IsHostName(const QString& host) {
    // The optional group lets a single character pass, while a longer name must also end in a
    // letter or digit. The class allows neighbouring dots, so ".." needs its own test.
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    return name.match(host).hasMatch() && !host.contains(QStringLiteral(".."));
}
}  // namespace

// The mark may stand anywhere, so malformed addresses count too and ReadNetworkAddress can say
// what is wrong with them.
bool IsNetworkName(const QString& name) {
    return name.contains(SchemeMark);
}

std::optional<TNetworkAddress> ReadNetworkAddress(const QString& text, const QStringList& schemes,
                                                  QString& error) {
    const QString expected =
        QStringLiteral("%1://HOST:PORT").arg(schemes.join(QStringLiteral("|")));
    const qsizetype mark = text.indexOf(SchemeMark);
    if (mark < 0) {
        error =
            QStringLiteral("%1 is no network address: write %2").arg(QuotedText(text), expected);
        return std::nullopt;
    }
    TNetworkAddress address;
    // The comparison below is case-sensitive, so the entries of `schemes` must be lower case to
    // match.
    address.Scheme = text.left(mark).toLower();
    if (!schemes.contains(address.Scheme)) {
        error = QStringLiteral("%1: unknown scheme %2, use %3")
                    .arg(QuotedText(text), QuotedText(text.left(mark)), expected);
        return std::nullopt;
    }
    const QString rest = text.mid(mark + SchemeMark.size());
    QString portText;
    if (rest.startsWith('[')) {
        const qsizetype close = rest.indexOf(']');
        // For "[::1]:80" `close` is 4, the host "::1" and the port text "80". When nothing follows
        // the bracket, mid() gives an empty string, which is refused here as well.
        if (close < 0 || rest.mid(close + 1, 1) != QStringLiteral(":")) {
            error = QStringLiteral("%1 is malformed: write %2").arg(QuotedText(text), expected);
            return std::nullopt;
        }
        address.Host = rest.mid(1, close - 1);
        portText = rest.mid(close + 2);
        if (QHostAddress(address.Host).protocol() != QAbstractSocket::IPv6Protocol) {
            error = QStringLiteral("%1: %2 is no IPv6 address")
                        .arg(QuotedText(text), QuotedText(address.Host));
            return std::nullopt;
        }
    } else {
        // An IPv6 address without brackets, as in "::1:80", leaves "::1" as host, which IsHostName
        // refuses for its colons.
        const qsizetype colon = rest.lastIndexOf(':');
        if (colon < 0) {
            error = QStringLiteral("%1 has no port: write %2").arg(QuotedText(text), expected);
            return std::nullopt;
        }
        address.Host = rest.left(colon);
        portText = rest.mid(colon + 1);
        if (!IsHostName(address.Host)) {
            error = address.Host.isEmpty()
                        ? QStringLiteral("%1 has no host: write %2").arg(QuotedText(text), expected)
                        : QStringLiteral("%1: %2 is no host name or address")
                              .arg(QuotedText(text), QuotedText(address.Host));
            return std::nullopt;
        }
    }
    // Nine digits at most keep toInt() from overflowing; a longer number is reported as no number,
    // not as out of range.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(portText).hasMatch()) {
        error = portText.isEmpty()
                    ? QStringLiteral("%1 has no port: write %2").arg(QuotedText(text), expected)
                    : QStringLiteral("%1: the port %2 is no number")
                          .arg(QuotedText(text), QuotedText(portText));
        return std::nullopt;
    }
    const int port = portText.toInt();
    if (port < 1 || port > 65535) {
        error = QStringLiteral("%1: the port %2 is out of range (1 to 65535)")
                    .arg(QuotedText(text))
                    .arg(port);
        return std::nullopt;
    }
    address.Port = uint16_t(port);
    return address;
}

QString NetworkName(const TNetworkAddress& address) {
    const QString host =
        address.Host.contains(':') ? QStringLiteral("[%1]").arg(address.Host) : address.Host;
    return QStringLiteral("%1://%2:%3").arg(address.Scheme, host).arg(address.Port);
}
