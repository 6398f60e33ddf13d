#pragma once

// The paced writer: one telemetry stream written to two pseudo-terminals at the same moments,
// one read by the program under test, one by a plain reader; the CPU time of every process
// involved is taken over the steady part of the run.

#include <sys/types.h>

#include <cstddef>

#include "ProcessCpu.h"
#include "sim/PseudoTerminal.h"

struct TStreamOptions {
    double PacketsPerSecond = 1000;
    double WarmupSeconds = 2;  // streamed before the measurement starts
    double Seconds = 10;       // the measured part
    double ChunkMilliseconds = 2;
};

struct TWatchedProcesses {
    pid_t Program = -1;
    pid_t Reader = -1;
    pid_t Display = -1;  // the X server, or -1 when the program draws offscreen
};

// CPU time over the measured part, per process.
struct TCpuSpent {
    TCpuReading Program, Reader, Display, Writer;
};

struct TStreamFigures {
    double Seconds = 0;              // wall time of the measured part
    size_t PacketsOffered = 0;       // to each terminal, warm-up included
    size_t ProgramBytesRefused = 0;  // the program's terminal was full: it had fallen behind
    size_t ReaderBytesRefused = 0;
    int ProgramUnreadMax = 0;  // the most bytes left waiting for the program at a chunk
    int ReaderUnreadMax = 0;
    double LateMaxMilliseconds = 0;  // the writer's worst delay behind its schedule
    bool ProgramStopped = false;     // seen stopped or gone during the stream
    TCpuSpent Cpu;
};

TStreamFigures RunStream(TPseudoTerminal& program, TPseudoTerminal& reader,
                         const TStreamOptions& options, const TWatchedProcesses& watched);
