/*
 * Gathers port names from two sources: the adapter driver's own ports, added to a candidate list,
 * and the system's full list with descriptions to choose from.
 */
#include "link/PortDiscovery.h"

#include <QSerialPortInfo>
#include <QtGlobal>
#include <algorithm>

#include "link/PortNames.h"

#ifdef Q_OS_WIN
#include "link/RegistryWalk.h"
#include "link/windows/RegistryKey.h"
#else
#include "link/FtdiPorts.h"
#endif

void FindAdapterPorts(TPortNames& names) {
#ifdef Q_OS_WIN
    // The opened key lives until the call ends; a key that cannot be opened arrives as null, which
    // finds nothing.
    SearchFtdiBus(OpenLocalMachineKey(FtdiBusKeyPath).get(), names);
#else
    for (const QString& name : FtdiPortLocations()) {
        names.Add(name);
    }
#endif
}

QList<TListedPort> ListSerialPorts() {
    QList<TListedPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString description = info.description();
        if (!info.manufacturer().isEmpty() && !description.contains(info.manufacturer())) {
            description +=
                (description.isEmpty() ? QString() : QStringLiteral(", ")) + info.manufacturer();
        }
        ports.append({info.systemLocation(), description});
    }
    // Plain text order, so COM10 comes before COM3.
    std::sort(ports.begin(), ports.end(),
              [](const TListedPort& a, const TListedPort& b) { return a.Name < b.Name; });
    return ports;
}
