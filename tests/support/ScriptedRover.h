#pragma once

// A rover played by a test on the far side of a pseudo-terminal.

#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

#include "Pty.h"

using TBytes = std::vector<uint8_t>;

// Plays the rover on the far side of a pseudo-terminal from inside the event loop, so that it
// hears and answers while the window waits inside a tick.
class TScriptedRover {
public:
    // Called with every complete packet the window sent; returns what the rover sends back.
    using TScript = std::function<TBytes(const TBytes& packet)>;

    explicit TScriptedRover(TPtyPeer& peer, TScript script = {})
        : Peer(&peer), Script(std::move(script)) {
        Clock.start();
        Poll.setInterval(1);
        QObject::connect(&Poll, &QTimer::timeout, [this] { Listen(); });
        Poll.start();
    }
    void Attach(TPtyPeer& peer) {
        Peer = &peer;
        Pending.clear();
    }

    std::vector<TBytes> Packets;  // every packet the window sent, in order
    std::vector<qint64> Times;    // when each arrived, in ms
    std::function<void(const TBytes&)> OnPacket;

private:
    void Listen() {
        if (!Peer->IsOpen()) {
            return;
        }
        for (uint8_t b : Peer->ReadAvailable()) {
            Pending.push_back(b);
            if (Pending.size() < 5) {
                continue;
            }
            const TBytes packet = Pending;
            Pending.clear();
            Packets.push_back(packet);
            Times.push_back(Clock.elapsed());
            if (Script) {
                Peer->Write(Script(packet));
            }
            if (OnPacket) {
                OnPacket(packet);
            }
        }
    }

    TPtyPeer* Peer;
    TScript Script;
    TBytes Pending;
    QElapsedTimer Clock;
    QTimer Poll;
};
