#pragma once

// Where the rover's radio adapter may be: the serial ports of the FTDI USB-serial driver, and
// every serial port the system lists, for the operator to choose from.

#include <QList>
#include <QString>

class TPortNames;

// One serial port as the system lists it.
struct TListedPort {
    QString Name;         // what Open takes, e.g. /dev/ttyUSB0 or COM3
    QString Description;  // the system's words for the device, possibly empty
};

// Every serial port the system lists now, in name order.
QList<TListedPort> ListSerialPorts();

// Adds every port of the adapter's driver that the system lists now to `names`: below the
// driver's key of the registry on Windows, by the adapters' USB vendor elsewhere.
void FindAdapterPorts(TPortNames& names);
