#pragma once

// The link's main loop: the timer whose every tick searches for the adapter's port, greets the
// rover until it answers, or takes every complete packet that has arrived and hands it on for
// the page that is showing. It owns the link's state and tells how it should look with
// signals; it knows nothing of windows.

#include <QObject>
#include <QString>
#include <QStringList>

#include "link/PortNames.h"
#include "station/StationPage.h"

class QTimer;
class TDevicePort;
class TPacketLink;

class TLinkSupervisor : public QObject {
    Q_OBJECT
public:
    // Opens ports through `port` and talks through `link`, which must use `port`. `namedPorts`:
    // try exactly these, in this order; empty: search the adapter's ports.
    TLinkSupervisor(TDevicePort& port, TPacketLink& link, QStringList namedPorts,
                    QObject* parent = nullptr);

    // The link timer: every 100 ms while searching or greeting, 1 ms once the rover answered.
    QTimer* ReceiveTimer() const { return Timer; }
    // Starts the timer; its first tick comes 100 ms later.
    void Start();
    // One tick (the timer's handler).
    void ReceiveTimerTimer();
    // True while a tick runs, also while it waits inside: a modal box opened then would hold
    // the link still until it closes (TickEnded says when it is safe).
    bool Ticking() const { return InTick; }
    bool ScanPorts();
    void FindPortNames();
    void SetPortName(const QString& name);
    void GreetRover();

    // The port's link ended only to start again at once (TDevicePort::LinkRestarted): the steps
    // of a lost link, the search's and the greeting's, without their waits. Not inside a tick
    // (one waiting inside finds the port closed and takes the usual steps).
    void Reconnect();

    // Ends the link for good: the timer stops, the port closes, and a tick in progress ends
    // at its next step without touching the port.
    void Release();
    bool IsClosing() const { return Closing; }

    // From now on try exactly `ports`, in this order; empty: search the adapters. A link on
    // another port is ended at the next tick, which starts the search again.
    void ChoosePorts(const QStringList& ports);
    // The ports tried; empty while the adapters are searched.
    const QStringList& ChosenPorts() const { return NamedPorts; }

    // The page whose handlers take the packets.
    void SetActivePage(TStationPage page) { ActivePage = page; }
    // The rover has answered (its version reply counts as an answer).
    void MarkRoverDetected() { Detected = true; }
    bool RoverDetected() const { return Detected; }
    bool PortOpen() const { return Open; }
    const QString& CurrentPortName() const { return PortName; }
    const TPortNames& PortNames() const { return Names; }

signals:
    // "Comms port: " and the name belong on the status bar.
    void PortNameShown(const QString& name);
    // The detecting look: title, rover lists and version reset, pages hidden and disabled,
    // acquisition memo cleared, the progress bar one step on.
    void DetectingShown();
    // The search starts over (after the detecting look): pages hidden, groups disabled, memo
    // cleared, "Packet mode: ---", the progress bar one step on.
    void SearchShown();
    // The port has played its last byte (a replay's end) and no other port has been chosen
    // since it opened: in place of the detecting look, the window keeps what it showed, with
    // nothing to send to, until a move in time or another choice of ports.
    void EndShown();
    // A port is open: pages shown, groups enabled, progress bar hidden.
    void PortOpenShown();
    // The link holds a complete window (status in the packet link) for `page`'s handlers.
    void PacketReady(TStationPage page);
    // The rover's first answer to a greeting is in the packet link's window.
    void GreetingAnswered();
    // A tick is over (not emitted once closing).
    void TickEnded();

private:
    void Tick();
    // Bytes arrived or the port failed: a link that waits for the port ticks again.
    void PortActivity();

    TDevicePort& Port;
    TPacketLink& Link;
    QStringList NamedPorts;
    QTimer* Timer;
    TPortNames Names;
    QString PortName;
    bool Open = false;
    bool Detected = false;
    bool Closing = false;
    bool AwaitingPort = false;  // connected and drained: the timer waits for PortActivity
    bool Rescan = false;        // the ports to try changed: search again at the next tick
    bool InTick = false;
    bool OpenedSinceChoice = false;  // a port opened since the ports to try were last chosen
    TStationPage ActivePage = TStationPage::Control;
};
