/*
 * Output and port opening shared by the runs without a window: Say sends one prefixed line to
 * standard error at once, and OpenPort makes a scan and tells why when no port opened.
 */
#include "station/HeadlessParts.h"

#include <cstdio>

#include "station/GroundStation.h"
#include "station/Headless.h"

// Written whole: a NUL in the line does not end it.
void Say(const QString& line) {
    const QByteArray text = QStringLiteral("dorvik: %1\n").arg(line).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

bool OpenPort(TGroundStation& station, const TRunOptions& options) {
    QObject::connect(&station.Port(), &TDevicePort::StatusShown, &station,
                     [lastDetail = QString()](const QString&, const QString& detail) mutable {
                         // Only a new detail is told: "A", empty, "A" prints A once, while "A",
                         // "B", "A" prints three lines.
                         if (!detail.isEmpty() && detail != lastDetail) {
                             lastDetail = detail;
                             Say(detail);
                         }
                     });
    // Scanned after the connection is made, so that details shown during this scan are printed
    // too.
    station.Supervisor.ScanPorts();
    if (!station.Supervisor.PortOpen()) {
        Say(options.Ports.isEmpty()
                ? QStringLiteral("no serial adapter of vendor 0x0403 found; name a port with "
                                 "--port NAME")
                : QStringLiteral("none of the ports named could be opened"));
        return false;
    }
    return true;
}
