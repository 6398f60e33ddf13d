#pragma once

#include <QString>
#include <QStringList>

// The settings of an address dialog: a host and a port, and where more than one is offered,
// the kind of address (its scheme). The Port menu's "Network Port..." and File > Publish
// Telemetry... ask with it.
struct TAddressDialog {
    QString Title;
    QStringList Kinds;      // the schemes offered, e.g. tcp and rfc2217; one: no choice
    QStringList KindNames;  // how the operator reads each, e.g. "Raw TCP"
    QString Kind;           // in: proposed; out: chosen
    QString Host;
    int Port = 0;

    // KIND://HOST:PORT as the operator chose it (brackets around an IPv6 host).
    QString Address() const {
        const QString host = Host.contains(':') ? QStringLiteral("[%1]").arg(Host) : Host;
        return QStringLiteral("%1://%2:%3").arg(Kind, host).arg(Port);
    }
};
