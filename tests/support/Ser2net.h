#pragma once

// Debian's ser2net on the loopback, serving one device (the simulated rover's pseudo-terminal)
// on two ports it picks itself: raw bytes, and RFC 2217 whose device starts at 9600 baud so
// that the client's settings show, both passing each byte on at once (no "chardelay", as
// docs/network.md advises for the rover). It writes its own configuration, starts ser2net in the
// foreground and stops it again; nothing reaches beyond 127.0.0.1.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

class TSer2net {
public:
    explicit TSer2net(const QString& device);
    ~TSer2net();
    TSer2net(const TSer2net&) = delete;
    TSer2net& operator=(const TSer2net&) = delete;

    // Starts ser2net and waits until both ports accept; false, with Error() telling why.
    bool Start();
    // Stops it: every connection closes, and the ports refuse until the next Start.
    void Stop();
    QString Error() const { return Problem; }
    qint64 ProcessId() const { return Server.processId(); }

    QString RawAddress() const;     // tcp://127.0.0.1:PORT
    QString TelnetAddress() const;  // rfc2217://127.0.0.1:PORT
    QString RawAsTelnet() const;    // rfc2217:// to the raw port: a server without RFC 2217

    // The path of the ser2net program.
    static QString Program();

private:
    QTemporaryDir Dir;
    QString Device;
    QProcess Server;
    uint16_t RawPort = 0;
    uint16_t TelnetPort = 0;
    QString Problem;
};

// A loopback port with nothing listening on it (free when asked).
uint16_t FreeLoopbackPort();
