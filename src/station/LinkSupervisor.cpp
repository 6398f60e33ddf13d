#include "station/LinkSupervisor.h"

#include <QTimer>

#include "link/BytePort.h"
#include "link/PortDiscovery.h"
#include "protocol/Packet.h"
#include "protocol/PacketLink.h"

namespace {
const QString AutoPortName = QStringLiteral("Auto");
constexpr uint32_t BaudRate = 115200;
constexpr int SearchInterval = 100;      // ms between ticks until the rover answers
constexpr int ConnectedInterval = 1;     // ms between ticks once it has, while bytes wait
constexpr uint32_t GreetingWait = 1000;  // ms
}  // namespace

TLinkSupervisor::TLinkSupervisor(TDevicePort& port, TPacketLink& link, QStringList namedPorts,
                                 QObject* parent)
    : QObject(parent),
      Port(port),
      Link(link),
      NamedPorts(std::move(namedPorts)),
      Timer(new QTimer(this)) {
    Timer->setObjectName(QStringLiteral("ReceiveTimer"));
    Timer->setInterval(SearchInterval);
    connect(Timer, &QTimer::timeout, this, &TLinkSupervisor::ReceiveTimerTimer);
    connect(&Port, &TBytePort::ReadyRead, this, &TLinkSupervisor::PortActivity);
    connect(&Port, &TBytePort::Failed, this, &TLinkSupervisor::PortActivity);
    connect(&Port, &TDevicePort::LinkRestarted, this, &TLinkSupervisor::Reconnect);
}

void TLinkSupervisor::Start() {
    Timer->start();
}

// Every wait inside a tick pumps events, and the owner may close in one of them: from then on
// the tick touches neither the port nor the list and leaves the timer stopped.
// Once connected, a tick that leaves nothing waiting does not restart the timer: the link waits
// for the port to report bytes or a failure, so an idle link costs nothing.
void TLinkSupervisor::ReceiveTimerTimer() {
    if (Closing) {
        return;
    }
    InTick = true;
    Tick();
    InTick = false;
    if (!Closing) {
        emit TickEnded();
    }
}

void TLinkSupervisor::Tick() {
    Timer->stop();
    AwaitingPort = false;
    if (std::exchange(Rescan, false) && Open) {
        Port.Close();
        SetPortName(AutoPortName);
    } else if (!Open) {
        ScanPorts();
    } else if (Port.IsOpen()) {
        if (Detected) {
            // One pass of the event loop, then every complete packet already here, one after
            // the other: the loop runs once per batch, not once per packet.
            for (bool ready = Link.WaitForPacket(0); ready; ready = Link.TakePacket()) {
                emit PacketReady(ActivePage);
                if (Closing) {
                    return;
                }
            }
        } else {
            GreetRover();
        }
    } else {
        SetPortName(AutoPortName);
    }
    if (Closing) {
        return;
    }
    if (Open && Detected && Port.IsOpen() && Port.BytesAvailable() == 0) {
        AwaitingPort = true;
        return;
    }
    Timer->start();
}

// A tick takes the news as soon as the event loop is free (not from inside the port's own
// notification).
void TLinkSupervisor::PortActivity() {
    if (AwaitingPort && !Closing) {
        AwaitingPort = false;
        QMetaObject::invokeMethod(this, &TLinkSupervisor::ReceiveTimerTimer, Qt::QueuedConnection);
    }
}

void TLinkSupervisor::Reconnect() {
    if (Closing || InTick) {
        return;
    }
    AwaitingPort = false;
    Port.Close();
    SetPortName(AutoPortName);
    ScanPorts();
    if (!Closing && Open) {
        Timer->start(0);  // the greeting
    }
}

// Takes effect at the next tick, never inside one that is waiting.
void TLinkSupervisor::ChoosePorts(const QStringList& ports) {
    NamedPorts = ports;
    Rescan = true;
    OpenedSinceChoice = false;
    if (AwaitingPort) {
        PortActivity();
    }
}

bool TLinkSupervisor::ScanPorts() {
    FindPortNames();
    Timer->stop();
    SetPortName(AutoPortName);
    for (int i = 1; i < Names.Count() && !Open; ++i) {
        const QString name = Names[i];
        const bool opened = Port.Open(name, BaudRate);
        if (Closing) {
            return false;
        }
        if (opened) {
            SetPortName(name);
        }
    }
    Timer->setInterval(SearchInterval);
    Timer->start();
    return Open;
}

// Ports named by the owner are tried as given, in that order; otherwise the ports of the
// USB-serial adapters are found anew and tried in text order.
void TLinkSupervisor::FindPortNames() {
    if (!NamedPorts.isEmpty()) {
        Names.Reset(false);
        for (const QString& name : NamedPorts) {
            Names.Add(name);
        }
        return;
    }
    Names.Reset(true);
    FindAdapterPorts(Names);
}

void TLinkSupervisor::SetPortName(const QString& name) {
    PortName = name;
    emit PortNameShown(name);
    if (name == AutoPortName) {
        Open = false;
        if (OpenedSinceChoice && Port.HasEnded()) {
            emit EndShown();
        } else {
            emit DetectingShown();
            emit SearchShown();
        }
    } else {
        Open = true;
        OpenedSinceChoice = true;
        emit PortOpenShown();
    }
    Detected = false;
}

// Any complete window within the wait is an answer, even one with a bad checksum. It is
// logged but not dispatched; the replies that follow are, by the next ticks.
void TLinkSupervisor::GreetRover() {
    Link.SendPacket(Code(PacketCommand::Startup), 0, 0, 0);
    if (Closing) {
        return;
    }
    Detected = Link.WaitForPacket(GreetingWait);
    if (Closing) {
        return;
    }
    if (Detected) {
        Timer->setInterval(ConnectedInterval);
        emit GreetingAnswered();
        // An earlier unanswered greeting hid the pages; the answer brings them back.
        emit PortOpenShown();
    } else {
        emit DetectingShown();
    }
}

// Frees the serial device at once. The port and the link stay until their owner is destroyed,
// so a tick still inside a status pump or a wait stops without touching a released object.
void TLinkSupervisor::Release() {
    if (Closing) {
        return;
    }
    Closing = true;
    Timer->stop();
    Link.Release();
    Port.Release();
}
