/*
 * Chooses the serial or the network port by the form of the name at each Open, and passes on the
 * signals of the chosen one.
 */
#include "link/PortByName.h"

#include <QMetaMethod>

#include "link/NetworkAddress.h"

TPortByName::TPortByName(QObject* parent) : TDevicePort(parent) {
    Forward(Serial);
    Forward(Network);
}

void TPortByName::Forward(TDevicePort& port) {
    connect(&port, &TBytePort::ReadyRead, this, [this, &port] {
        if (Current == &port) {
            emit ReadyRead();
        }
    });
    connect(&port, &TBytePort::Failed, this, [this, &port] {
        if (Current == &port) {
            emit Failed();
        }
    });
}

bool TPortByName::Open(const QString& name, uint32_t baud) {
    // The old port is closed before the switch; afterwards Close would no longer reach it.
    Current->Close();
    Current = IsNetworkName(name) ? static_cast<TDevicePort*>(&Network) : &Serial;
    return Current->Open(name, baud);
}

void TPortByName::Release() {
    Serial.Release();
    Network.Release();
}

void TPortByName::connectNotify(const QMetaMethod& signal) {
    // StatusForwarded keeps a second listener from connecting the ports again, which would show
    // each status twice.
    if (signal != QMetaMethod::fromSignal(&TDevicePort::StatusShown) || StatusForwarded) {
        return;
    }
    StatusForwarded = true;
    for (TDevicePort* port :
         {static_cast<TDevicePort*>(&Serial), static_cast<TDevicePort*>(&Network)}) {
        connect(port, &TDevicePort::StatusShown, this, &TDevicePort::StatusShown);
    }
}
