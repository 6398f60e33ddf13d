#pragma once

// A pseudo-terminal in raw mode, as a serial port looks to the process that opens its slave.
// The harness writes and reads the master side without blocking and keeps the slave open
// itself, so that the terminal lives as long as the harness and the bytes nobody has read
// yet can be counted.

#include <cstddef>
#include <cstdint>
#include <string>

class TRawPty {
public:
    TRawPty();  // `Opened()` is false when no pseudo-terminal could be had
    ~TRawPty();
    TRawPty(const TRawPty&) = delete;
    TRawPty& operator=(const TRawPty&) = delete;

    bool Opened() const { return Master >= 0; }
    // The path the reader opens, e.g. /dev/pts/7.
    const std::string& SlaveName() const { return Slave; }
    int MasterFd() const { return Master; }

    // Writes what the terminal takes now; returns the number of bytes taken (the rest would
    // have waited for a reader that has fallen behind).
    size_t Offer(const uint8_t* bytes, size_t count);
    // Reads what the reader has written so far, without waiting; returns the byte count.
    size_t Take(uint8_t* bytes, size_t room);
    // Bytes written to the master that the reader has not read yet.
    int Unread() const;

private:
    int Master = -1;
    int SlaveKeeper = -1;
    std::string Slave;
};
