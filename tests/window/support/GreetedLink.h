#pragma once

// The real window with its Packets tab, told to use one pseudo-terminal whose rover answers
// every greeting: the supervisor opens the port, greets and then hands every packet on, tick
// by tick, as it does with the real rover.

#include <QString>

#include "WindowFixture.h"
#include "support/Pty.h"
#include "support/ScriptedRover.h"

struct TGreetedLink {
    static inline const TBytes Greeting = {0x04, 0x00, 0x00, 0x00, 0x04};

    static TFormOptions Options(const TPtyPeer& peer) {
        TFormOptions options;
        options.ShowPacketsTab = true;
        options.Ports = {peer.PortName()};
        return options;
    }

    TPtyPeer Peer;
    TScriptedRover Rover{
        Peer, [](const TBytes& packet) { return packet == Greeting ? Greeting : TBytes{}; }};
    TWindowUnderTest Form{Options(Peer)};
};
