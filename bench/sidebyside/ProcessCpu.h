#pragma once

// The CPU time of another process, read from /proc. No cooperation from the process is
// needed, so the program under test is measured as it runs for the operator.

#include <sys/types.h>

struct TCpuReading {
    // Time on a CPU of all the process's threads: the scheduler's nanosecond count
    // (/proc/PID/task/*/schedstat), exact even for a reader that runs a few microseconds at
    // a time.
    double RunSeconds = 0;
    // utime + stime of the whole process (/proc/PID/stat), in clock ticks of 10 ms; it also
    // counts threads that have ended.
    double TickSeconds = 0;
};

// Zero readings when the process is gone.
TCpuReading ReadCpu(pid_t pid);

// The state letter of /proc/PID/stat (R running, S sleeping, T stopped, Z zombie...); '?'
// when the process is gone.
char ProcessState(pid_t pid);
