/*
 * Asks the system for its ports afresh on each call and keeps the FTDI ones in listed order.
 */
#include "link/FtdiPorts.h"

#include <QSerialPortInfo>

QStringList FtdiPortLocations() {
    QStringList locations;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (info.hasVendorIdentifier() && info.vendorIdentifier() == FtdiVendorId) {
            locations << info.systemLocation();
        }
    }
    return locations;
}
