#pragma once

// A real pseudo-terminal for serial tests: the program opens SlaveName() as its port, the test
// plays the rover on the master side.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class TPtyPeer {
public:
    TPtyPeer();  // opens a pty pair in raw mode; aborts the test program on failure
    ~TPtyPeer();
    TPtyPeer(const TPtyPeer&) = delete;
    TPtyPeer& operator=(const TPtyPeer&) = delete;

    const std::string& SlaveName() const { return Slave; }
    void Write(const std::vector<uint8_t>& bytes);
    // Reads whatever the program has written so far, without waiting.
    std::vector<uint8_t> ReadAvailable();
    // Fills the line toward this end until it holds no more, as a peer that has stopped
    // reading leaves it: what the program writes then waits. Returns the bytes written (each
    // `filler`); ReadAvailable gives them back first.
    size_t FillLine(uint8_t filler);
    // Hangs up: closes the master, so the program's next read or write fails.
    void HangUp();
    bool IsOpen() const { return Master >= 0; }

private:
    int Master = -1;
    int SlaveKeeper = -1;  // keeps the slave side alive until the program opens it
    std::string Slave;
};

// Pumps Qt events until `condition` holds or `timeout` passes; returns the condition.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

bool PumpEventsFor(std::chrono::milliseconds duration);

#include "PtyWait.inl"
