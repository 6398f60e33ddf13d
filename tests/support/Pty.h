#pragma once

// A real pseudo-terminal for serial tests: the program opens PortName() as its port, the test
// plays the rover on the master side. Waiting helpers that pump Qt's events meanwhile.

#include <QString>
#include <QTemporaryDir>
#include <chrono>

#include "sim/PseudoTerminal.h"

// The program never gets the slave's own name (/dev/pts/N) but a link to it that goes with the
// hang-up. A program still searching after the hang-up would otherwise open the number once the
// kernel hands it to another test's terminal, and the two programs would lock each other out
// ("another program is using it"), in this test program or in another one running beside it.
struct TPtyPeer : TPseudoTerminal {
    TPtyPeer();  // the link lies in a folder of this peer's own
    // The link lies at `link` (in a folder of the test's own), e.g. for a rover that comes
    // back behind the same name on a new terminal.
    explicit TPtyPeer(const QString& link);
    ~TPtyPeer();

    bool IsOpen() const { return Opened(); }
    // The name the program opens: the link to the slave while the terminal lives.
    const QString& PortName() const { return Link; }
    // Removes the link, then hangs up: the program's next read or write fails, and its search
    // finds nothing under the name.
    void HangUp();

private:
    QTemporaryDir Folder;
    QString Link;
};

// Pumps Qt events until `condition` holds or `timeout` passes; returns the condition.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

bool PumpEventsFor(std::chrono::milliseconds duration);

#include "PtyWait.inl"
