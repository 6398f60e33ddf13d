/*
 * Runs ser2net as a child process that serves one serial device on two loopback ports. The
 * constructor settles the ports and writes the configuration, so the addresses stay the same
 * across a Stop and a new Start. Start launches the program and tries both ports by connecting to
 * them; when it fails, the reason is left in Problem.
 */
#include "support/Ser2net.h"

#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/Pty.h"

uint16_t FreeLoopbackPort() {
    QTcpServer probe;
    // Port 0 lets the system choose; the probe closes on return, which frees the number for
    // ser2net to bind.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

namespace {
bool Accepts(uint16_t port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    const bool connected = probe.waitForConnected(200);
    probe.abort();
    return connected;
}
}  // namespace

TSer2net::TSer2net(const QString& device) : Device(device) {
    RawPort = FreeLoopbackPort();
    // The first probe is closed by now, so the system may hand out the same number again.
    do {
        TelnetPort = FreeLoopbackPort();
    } while (TelnetPort == RawPort);
    // Each arg() fills the lowest marker left, wherever it stands: the ports take %1 and %2, then
    // Device takes both %3. No digit follows the sign in %YAML, so that stays.
    const QString config = QStringLiteral(
                               "%YAML 1.1\n"
                               "---\n"
                               "connection: &raw\n"
                               "  accepter: tcp,127.0.0.1,%1\n"
                               "  connector: serialdev,%3,115200n81,local\n"
                               "  options:\n"
                               "    chardelay: false\n"
                               "connection: &telnet\n"
                               "  accepter: telnet(rfc2217),tcp,127.0.0.1,%2\n"
                               "  connector: serialdev,%3,9600n81,local\n"
                               "  options:\n"
                               "    chardelay: false\n")
                               .arg(RawPort)
                               .arg(TelnetPort)
                               .arg(Device);
    QFile file(Dir.filePath(QStringLiteral("ser2net.yaml")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(config.toUtf8());
    }
    // Start's failure text then includes what ser2net wrote to standard error.
    Server.setProcessChannelMode(QProcess::MergedChannels);
}

TSer2net::~TSer2net() {
    Stop();
}

QString TSer2net::Program() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
    // The sbin folders are often missing from an ordinary user's PATH.
    return !found.isEmpty() ? found
                            : QStandardPaths::findExecutable(
                                  QStringLiteral("ser2net"),
                                  {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

// -n: in the foreground; -u: no UUCP lock files (the test owns the device anyway).
bool TSer2net::Start() {
    const QString program = Program();
    if (program.isEmpty()) {
        Problem = QStringLiteral("ser2net is not installed (scripts/setup.sh installs it)");
        return false;
    }
    Server.start(program, {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"),
                           Dir.filePath(QStringLiteral("ser2net.yaml")), QStringLiteral("-P"),
                           Dir.filePath(QStringLiteral("ser2net.pid"))});
    if (!Server.waitForStarted()) {
        Problem = Server.errorString();
        return false;
    }
    // A process that dies ends the wait early instead of using up the timeout; the second state
    // check tells that end from ports that accept.
    if (!WaitUntil([this] {
            return Server.state() != QProcess::Running || (Accepts(RawPort) && Accepts(TelnetPort));
        }) ||
        Server.state() != QProcess::Running) {
        Problem = QStringLiteral("ser2net did not serve its ports: ") +
                  QString::fromLocal8Bit(Server.readAll());
        Stop();
        return false;
    }
    return true;
}

void TSer2net::Stop() {
    if (Server.state() == QProcess::NotRunning) {
        return;
    }
    Server.terminate();
    // A process that has not gone five seconds after the polite request is killed.
    if (!Server.waitForFinished(5000)) {
        Server.kill();
        Server.waitForFinished();
    }
}

QString TSer2net::RawAddress() const {
    return QStringLiteral("tcp://127.0.0.1:%1").arg(RawPort);
}

QString TSer2net::TelnetAddress() const {
    return QStringLiteral("rfc2217://127.0.0.1:%1").arg(TelnetPort);
}

QString TSer2net::RawAsTelnet() const {
    // The raw port passes telnet negotiation on as ordinary data, so ser2net itself gives no RFC
    // 2217 answer.
    return QStringLiteral("rfc2217://127.0.0.1:%1").arg(RawPort);
}
