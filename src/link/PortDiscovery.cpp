#include "link/PortDiscovery.h"

#include <QtGlobal>

#include "link/PortNames.h"

#ifdef Q_OS_WIN
#include "link/RegistryWalk.h"
#include "link/windows/RegistryKey.h"
#else
#include "link/FtdiPorts.h"
#endif

void FindAdapterPorts(TPortNames& names) {
#ifdef Q_OS_WIN
    SearchFtdiBus(OpenLocalMachineKey(FtdiBusKeyPath).get(), names);
#else
    for (const QString& name : FtdiPortLocations()) {
        names.Add(name);
    }
#endif
}
