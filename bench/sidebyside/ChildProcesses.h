#pragma once

// The processes a side-by-side run starts (the display, the program, the reader, the echo).
// Every one is stopped on any way out of the run: when the owner is destroyed, when the run
// is interrupted (SIGINT, SIGTERM, SIGHUP) and, through the parent-death signal, when the
// harness itself is killed.

#include <sys/types.h>

#include <string>
#include <vector>

struct TChildOptions {
    std::vector<std::string> Arguments;    // the program first, found on PATH
    std::vector<std::string> Environment;  // "NAME=value" entries set on top of ours
    std::string Output = "/dev/null";      // stdout and stderr; empty: inherit ours
    int PassFd = -1;                       // a descriptor the child keeps (as the same number)
};

class TChildProcesses {
public:
    TChildProcesses();   // installs the interrupt handlers; one instance at a time
    ~TChildProcesses();  // stops every child still running
    TChildProcesses(const TChildProcesses&) = delete;
    TChildProcesses& operator=(const TChildProcesses&) = delete;

    // Starts a child; -1 with `error` set when it cannot be started.
    pid_t Start(const TChildOptions& options, std::string* error);
    // True while the child has not exited; false with its wait status in `status` otherwise.
    bool IsRunning(pid_t pid, int* status = nullptr);
    // SIGTERM, then SIGKILL after a grace period; the child is reaped.
    void Stop(pid_t pid);
    // Stops every child still running.
    void StopAll();
};
