#pragma once

// Why a serial device could not be opened, in the operator's terms: the status text, and the
// full reason with what to do about it.

#include <QSerialPort>
#include <QString>

enum class TOpenProblem {
    Missing,           // no such device (yet): unplugged, or a name that does not exist
    PermissionDenied,  // the user may not open it
    Busy,              // another program holds it
    NotSerial,         // a file, a folder, or a device that is no serial port
    Other,             // the system's own reason
};

struct TOpenFailure {
    TOpenProblem Problem = TOpenProblem::Other;
    QString Device;  // the name that was tried
    QString Reason;  // the system's words, for Other
};

// Looks at the device `name` after the serial port failed to open it with `error` (its
// `errorString` as `errorText`); does not open the device itself.
TOpenFailure DiagnoseOpenFailure(const QString& name, QSerialPort::SerialPortError error,
                                 const QString& errorText);

// "Comms status: ..." for the status bar; a missing device reads "Waiting for device...".
QString StatusText(const TOpenFailure& failure);
// The whole story in one or two sentences, naming the device and what the operator can do.
QString DetailText(const TOpenFailure& failure);
