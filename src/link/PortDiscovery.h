#pragma once

// Where the rover's radio adapter may be: the serial ports of the FTDI USB-serial driver.

class TPortNames;

// Adds every port of the adapter's driver that the system lists now to `names`: below the
// driver's key of the registry on Windows, by the adapters' USB vendor elsewhere.
void FindAdapterPorts(TPortNames& names);
