/*
 * Sorts a failed open into one TOpenProblem and words it for the operator. DiagnoseOpenFailure
 * tries the cheap certainties first (empty name, device not found), then on Unix the device node
 * itself, and only then the serial port's error. StatusText and DetailText work from the resulting
 * TOpenFailure alone, so they can be called at any later time.
 */
#include "link/OpenFailure.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include <optional>

namespace {

#ifdef Q_OS_UNIX
// What the file system says about the device node, before any open.
std::optional<TOpenProblem> ProblemOfNode(const QString& name) {
    const QByteArray path = name.toLocal8Bit();
    struct stat node {};
    // stat follows symbolic links, so a link is judged by the device it points to, and a dangling
    // link counts as Missing.
    if (::stat(path.constData(), &node) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return TOpenProblem::Missing;
        }
        // EACCES here means that a folder on the way to the node may not be searched. Any other
        // error gives no verdict and leaves the decision to the serial port's error.
        return errno == EACCES ? std::optional(TOpenProblem::PermissionDenied) : std::nullopt;
    }
    if (!S_ISCHR(node.st_mode)) {
        return TOpenProblem::NotSerial;
    }
    // Both reading and writing are required, since the port is used in both directions. Failures
    // other than EACCES are not taken for a permission problem.
    if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        return TOpenProblem::PermissionDenied;
    }
    return std::nullopt;
}
#endif

}  // namespace

TOpenFailure DiagnoseOpenFailure(const QString& name, QSerialPort::SerialPortError error,
                                 const QString& errorText) {
    TOpenFailure failure{TOpenProblem::Other, name, errorText};
    if (name.isEmpty() || error == QSerialPort::DeviceNotFoundError) {
        failure.Problem = TOpenProblem::Missing;
        return failure;
    }
#ifdef Q_OS_UNIX
    // The node is asked before the error code because QSerialPort reports PermissionError both for
    // missing rights and for a port in use; with the rights ruled out, Busy remains.
    if (const std::optional<TOpenProblem> problem = ProblemOfNode(name)) {
        failure.Problem = *problem;
        return failure;
    }
    // A character device the user may open: a refusal now is a lock or an exclusive open by
    // another program, and a terminal request it does not know means it is no serial port.
    if (error == QSerialPort::PermissionError || error == QSerialPort::OpenError) {
        failure.Problem = TOpenProblem::Busy;
    } else if (errorText == QString::fromLocal8Bit(std::strerror(ENOTTY))) {
        // Recognised by its wording, which must equal what strerror gives in the current locale;
        // other texts stay Other and reach the operator through Reason.
        failure.Problem = TOpenProblem::NotSerial;
    }
#else
    if (error == QSerialPort::PermissionError || error == QSerialPort::OpenError) {
        // With no node to examine here, missing rights and a port in use both read as Busy.
        failure.Problem = TOpenProblem::Busy;
    }
#endif
    return failure;
}

QString StatusText(const TOpenFailure& failure) {
    switch (failure.Problem) {
        case TOpenProblem::Missing:
            return QStringLiteral("Comms status: Waiting for device...");
        case TOpenProblem::PermissionDenied:
            return QStringLiteral("Comms status: Permission denied");
        case TOpenProblem::Busy:
            return QStringLiteral("Comms status: Port in use");
        case TOpenProblem::NotSerial:
            return QStringLiteral("Comms status: Not a serial port");
        case TOpenProblem::Other:
            break;
    }
    return QStringLiteral("Comms status: Cannot open port");
}

QString DetailText(const TOpenFailure& failure) {
    const QString& device = failure.Device;
    switch (failure.Problem) {
        case TOpenProblem::Missing:
            return device.isEmpty() ? QStringLiteral("No port name was given.")
                                    : QStringLiteral(
                                          "%1 does not exist (yet): waiting for the device to be "
                                          "plugged in.")
                                          .arg(device);
        case TOpenProblem::PermissionDenied:
#ifdef Q_OS_LINUX
            return QStringLiteral(
                       "Cannot open %1: permission denied. Serial ports belong to the dialout "
                       "group: add your user to it (sudo usermod -aG dialout $USER), then log out "
                       "and in again.")
                .arg(device);
#else
            return QStringLiteral("Cannot open %1: permission denied.").arg(device);
#endif
        case TOpenProblem::Busy:
            return QStringLiteral("Cannot open %1: another program is using it.").arg(device);
        case TOpenProblem::NotSerial:
            return QStringLiteral("Cannot open %1: it is not a serial port.").arg(device);
        case TOpenProblem::Other:
            break;
    }
    // Both values go in with a single arg call, so a "%2" inside a device name is not mistaken for
    // the place of the reason.
    return QStringLiteral("Cannot open %1: %2.").arg(device, failure.Reason);
}
