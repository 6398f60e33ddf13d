#pragma once

// A network address as the operator writes it, SCHEME://HOST:PORT: a ser2net port reached
// raw (tcp://) or through RFC 2217 (rfc2217://), or a place telemetry is sent to (udp://).
// HOST is a name, an IPv4 address or an IPv6 address in brackets.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct TNetworkAddress {
    QString Scheme;  // lower case, without "://"
    QString Host;    // an IPv6 address without its brackets
    uint16_t Port = 0;
};

// True when `name` is meant as a network address (it has a scheme) rather than a device.
bool IsNetworkName(const QString& name);

// Reads `text`, whose scheme must be one of `schemes`. On a malformed address, an unknown
// scheme or a port outside 1 to 65535: nothing, with `error` saying what is wrong.
std::optional<TNetworkAddress> ReadNetworkAddress(const QString& text, const QStringList& schemes,
                                                  QString& error);

// SCHEME://HOST:PORT, brackets around an IPv6 host.
QString NetworkName(const TNetworkAddress& address);

// The schemes of a device port over the network.
inline const QStringList DeviceSchemes{QStringLiteral("tcp"), QStringLiteral("rfc2217")};
