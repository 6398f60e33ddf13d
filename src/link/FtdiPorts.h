#pragma once

// The serial ports of FTDI USB-serial adapters that the system lists now.

#include <QStringList>

constexpr quint16 FtdiVendorId = 0x0403;

// Device paths (for example /dev/ttyUSB0) of every listed port with FTDI's USB vendor id.
QStringList FtdiPortLocations();
