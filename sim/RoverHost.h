#pragma once

// Runs the simulated rover on its own thread behind a pseudo-terminal, for `dorvik --simulate`,
// the tests and the benchmarks.

#include <memory>
#include <string>

struct TRoverHostOptions {
    std::string LinkPath;  // a symlink kept pointing at the pseudo-terminal; empty: none
};

class TRoverHost {
public:
    explicit TRoverHost(TRoverHostOptions options = {});
    ~TRoverHost();
    TRoverHost(const TRoverHostOptions&) = delete;
    TRoverHost& operator=(const TRoverHost&) = delete;

    // Creates the pseudo-terminal and starts the rover. False with `error` set on failure.
    bool Start(std::string* error);
    void Stop();
    // The name a program opens to reach the rover: the link when one is kept, else the slave.
    std::string PortName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> D;
};
