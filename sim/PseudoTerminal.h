#pragma once

// A pseudo-terminal in raw mode, as a serial port looks to the program that opens its slave.
// Its owner plays the far end on the master side, which never blocks, and keeps the slave open
// itself so that the terminal lives as long as the owner does. Shared by the simulated rover,
// the tests and the benchmarks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TPseudoTerminal {
public:
    TPseudoTerminal();  // Opened() is false when no pseudo-terminal could be had
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    bool Opened() const { return Master >= 0; }
    // The path the program opens, e.g. /dev/pts/7.
    const std::string& SlaveName() const { return Slave; }
    int MasterFd() const { return Master; }

    // Writes what the terminal takes now; returns the number of bytes taken.
    size_t Offer(const uint8_t* bytes, size_t count);
    // Writes all of `bytes`, waiting for room as long as the far end reads.
    void Write(const std::vector<uint8_t>& bytes);
    // Reads up to `room` bytes the program has written, without waiting; returns the count.
    size_t Take(uint8_t* bytes, size_t room);
    // Everything the program has written so far, without waiting.
    std::vector<uint8_t> ReadAvailable();
    // Bytes written to the master that the program has not read yet.
    int Unread() const;
    // Fills the line toward the master until it holds no more, as a far end that has stopped
    // reading leaves it: what the program writes then waits. Returns the bytes written (each
    // `filler`); reading the master gives them back first.
    size_t FillLine(uint8_t filler);
    // Hangs up: the program's next read or write fails.
    void HangUp();

private:
    int Master = -1;
    int SlaveKeeper = -1;
    std::string Slave;
};
