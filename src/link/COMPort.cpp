#include "link/COMPort.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSerialPort>
#include <QSignalBlocker>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#endif

TCOMPort::TCOMPort(QObject* parent) : TDevicePort(parent), Port(std::make_unique<QSerialPort>()) {
    // A read or write that fails shows up here, often from the event loop (a hang-up seen by
    // the read notifier). Closing at once also stops the notifier from firing again and again.
    connect(Port.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) {
                if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
                    Fail();
                }
            });
    connect(Port.get(), &QSerialPort::readyRead, this, &TBytePort::ReadyRead);
}

TCOMPort::~TCOMPort() {
    Close();
}

bool TCOMPort::Open(const QString& name, uint32_t baud) {
    Close();
    if (Released) {
        return false;
    }
    if (!ShowStatus(QStringLiteral("Comms status: Opening port..."))) {
        return false;
    }
    if (const std::optional<TOpenFailure> failure = OpenDevice(name)) {
        ShowStatus(StatusText(*failure), DetailText(*failure));
        return false;
    }
    if (!ShowStatus(QStringLiteral("Comms status: Getting state..."))) {
        return false;
    }
    PortValid = GetState();
    if (!PortValid) {
        Close();
        ShowStatus(QStringLiteral("Comms status: Cannot get state..."));
        return false;
    }
    if (!ShowStatus(QStringLiteral("Comms status: Setting state..."))) {
        return false;
    }
    PortValid = SetState(baud);
    if (!PortValid) {
        Close();
        ShowStatus(QStringLiteral("Comms status: Cannot set state"));
        return false;
    }
    if (!ShowStatus(QStringLiteral("Comms status: Setting time outs..."))) {
        return false;
    }
    PortValid = SetTimeouts();
    if (!PortValid) {
        Close();
        ShowStatus(QStringLiteral("Comms status: Cannot set the time outs"));
        return false;
    }
    return ShowStatus(QStringLiteral("Comms status: OK"),
                      QStringLiteral("%1 is open at %2 baud, 8 data bits, no parity, one stop bit.")
                          .arg(name)
                          .arg(baud)) &&
           PortValid;
}

void TCOMPort::Close() {
    PortValid = false;
    if (Port->isOpen()) {
        // Closing raises no errorOccurred, so it never reaches Fail().
        const QSignalBlocker quiet(Port.get());
        Port->close();
    }
}

bool TCOMPort::Read(uint8_t* byte) {
    if (!PortValid) {
        return false;
    }
    // Bytes reach the port's buffer when the event loop sees them arrive; every caller pumps
    // events before it drains, so this only ever takes what is already here.
    char got = 0;
    if (!Port->getChar(&got)) {
        return false;
    }
    *byte = static_cast<uint8_t>(got);
    return true;
}

// Hands the bytes to the port and has it write what the device takes now; the rest leaves
// from the event loop, in order, as the device takes it. The window thread never waits here.
void TCOMPort::Write(const uint8_t* bytes, uint32_t& length) {
    if (!PortValid) {
        return;
    }
    if (Port->write(reinterpret_cast<const char*>(bytes), length) != qint64(length)) {
        Fail();
        return;
    }
    if (DeviceHasRoom()) {
        Port->flush();
    }
    if (PortValid) {
        length = 0;
    }
}

// Asked of a device with nothing to take, the port's flush fails as if the device were gone;
// the port then writes from the event loop once the device has room again.
bool TCOMPort::DeviceHasRoom() const {
#ifdef Q_OS_WIN
    return true;
#else
    pollfd device{int(Port->handle()), POLLOUT, 0};
    return ::poll(&device, 1, 0) == 1 && (device.revents & POLLOUT) != 0;
#endif
}

uint32_t TCOMPort::BytesToWrite() const {
    return PortValid ? uint32_t(Port->bytesToWrite()) : 0;
}

bool TCOMPort::IsOpen() const {
    return PortValid;
}

int64_t TCOMPort::BytesAvailable() const {
    return PortValid ? Port->bytesAvailable() : 0;
}

void TCOMPort::Fail() {
    const bool wasOpen = PortValid;
    Close();
    if (wasOpen) {
        emit Failed();
    }
}

void TCOMPort::Release() {
    Released = true;
    Close();
}

bool TCOMPort::ShowStatus(const QString& text, const QString& detail) {
    if (isSignalConnected(QMetaMethod::fromSignal(&TDevicePort::StatusShown))) {
        emit StatusShown(text, detail);
        QCoreApplication::processEvents();
    }
    return !Released;
}

std::optional<TOpenFailure> TCOMPort::OpenDevice(const QString& name) {
    if (name.isEmpty()) {
        return TOpenFailure{TOpenProblem::Missing, name, {}};
    }
    Port->setPortName(name);
    if (!Port->open(QIODevice::ReadWrite)) {
        return DiagnoseOpenFailure(name, Port->error(), Port->errorString());
    }
#ifndef Q_OS_WIN
    // The lock file and TIOCEXCL do not keep out a second opener running as root or using
    // another name (a symbolic link) for the same device; a lock on the device itself does.
    if (flock(int(Port->handle()), LOCK_EX | LOCK_NB) != 0) {
        Close();
        return TOpenFailure{TOpenProblem::Busy, name, {}};
    }
#endif
    return std::nullopt;
}

bool TCOMPort::GetState() {
    if (!Port->isOpen()) {
        return false;
    }
#ifdef Q_OS_WIN
    DCB settings{};
    settings.DCBlength = sizeof settings;
    return GetCommState(Port->handle(), &settings) != 0;
#else
    termios settings{};
    return tcgetattr(int(Port->handle()), &settings) == 0;
#endif
}

// Baud rate and the 8N1 frame; flow control and everything else stay as the driver has them.
bool TCOMPort::SetState(uint32_t baud) {
    return Port->isOpen() && baud <= uint32_t(INT32_MAX) && Port->setBaudRate(qint32(baud)) &&
           Port->setDataBits(QSerialPort::Data8) && Port->setParity(QSerialPort::NoParity) &&
           Port->setStopBits(QSerialPort::OneStop);
}

// Reads return at once with what has arrived, possibly nothing.
bool TCOMPort::SetTimeouts() {
    if (!Port->isOpen()) {
        return false;
    }
#ifdef Q_OS_WIN
    // No write time-out: a write waits in the background for as long as the device needs.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    return SetCommTimeouts(Port->handle(), &timeouts) != 0;
#else
    const int fd = int(Port->handle());
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
#endif
}
