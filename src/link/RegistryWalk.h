#pragma once

// Finds the serial ports that the USB-serial driver lists below its key of the registry.

#include <QString>

class TKey;
class TPortNames;

// Below HKEY_LOCAL_MACHINE; every "PortName" value somewhere below it names a port.
extern const QString FtdiBusKeyPath;

// Searches every subkey of `ftdiBus` (null when the key could not be opened).
void SearchFtdiBus(const TKey* ftdiBus, TPortNames& names);

// Searches the subkey `name` of `parent`: its "PortName" value when it has one, otherwise
// its subkeys, depth first in listing order. A subkey that cannot be opened is skipped
// together with everything below it.
void SearchKey(const TKey& parent, const QString& name, TPortNames& names);
