/*
 * Feeds the same telemetry bytes to two terminals on a fixed timetable and measures what that
 * costs each process. RunStream sleeps to each due time, works out from the clock how many packets
 * are owed, offers them to both terminals and notes refusals, backlog and delay. CPU time is the
 * difference of two readings, one at the first chunk after the warm-up and one after the loop;
 * packets, refusals, backlog and delay cover the warm-up too.
 */
#include "PacedStream.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "RoverPackets.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reading the program's state costs the writer a file open; once in 50 chunks is enough.
constexpr long StateCheckEvery = 50;

// A negative pid stands for a process that is not there, such as the display when drawing
// offscreen, and costs zero.
TCpuReading Since(const TCpuReading& start, pid_t pid) {
    if (pid < 0) {
        return {};
    }
    const TCpuReading end = ReadCpu(pid);
    return {end.RunSeconds - start.RunSeconds, end.TickSeconds - start.TickSeconds};
}

TCpuSpent SpentSince(const TCpuSpent& start, const TWatchedProcesses& watched) {
    return {Since(start.Program, watched.Program), Since(start.Reader, watched.Reader),
            Since(start.Display, watched.Display), Since(start.Writer, getpid())};
}

TCpuSpent ReadAll(const TWatchedProcesses& watched) {
    return {ReadCpu(watched.Program), ReadCpu(watched.Reader),
            watched.Display < 0 ? TCpuReading{} : ReadCpu(watched.Display), ReadCpu(getpid())};
}

// The deadline is absolute, so a sleep broken by a signal is taken up again with the same time and
// no drift builds up.
void SleepUntil(Clock::time_point at) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch());
    timespec when{time_t(ns.count() / 1'000'000'000), long(ns.count() % 1'000'000'000)};
    // steady_clock is CLOCK_MONOTONIC on Linux.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) != 0) {
    }
}

}  // namespace

TStreamFigures RunStream(TPseudoTerminal& program, TPseudoTerminal& reader,
                         const TStreamOptions& options, const TWatchedProcesses& watched) {
    const auto chunk = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(options.ChunkMilliseconds));
    const auto warmup = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.WarmupSeconds));
    const auto measured =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.Seconds));

    TTelemetrySource telemetry;
    TStreamFigures figures;
    std::vector<uint8_t> bytes;
    uint8_t answers[256];
    TCpuSpent atStart;
    Clock::time_point measureStart;
    bool measuring = false;
    long chunks = 0;

    const Clock::time_point start = Clock::now();
    for (Clock::time_point due = start + chunk; due <= start + warmup + measured; due += chunk) {
        SleepUntil(due);
        const Clock::time_point now = Clock::now();
        figures.LateMaxMilliseconds =
            std::max(figures.LateMaxMilliseconds,
                     std::chrono::duration<double, std::milli>(now - due).count());
        // The baseline is read before this chunk is written, so the chunk's cost falls in the
        // measured part.
        if (!measuring && now >= start + warmup) {
            atStart = ReadAll(watched);
            measureStart = now;
            measuring = true;
        }
        // Every packet whose time has come, by the clock rather than by the count of chunks,
        // so a late wake-up is caught up at once.
        const double elapsed = std::chrono::duration<double>(now - start).count();
        // At 1000 packets per second a wake-up at 2.5 ms owes 2 in total; if the next comes only
        // at 7.5 ms, 7 are owed and 5 are appended.
        const auto owed = size_t(elapsed * options.PacketsPerSecond);
        bytes.clear();
        telemetry.Append(owed - figures.PacketsOffered, &bytes);
        figures.PacketsOffered = owed;
        // Offer returns how many bytes the terminal took; the rest is counted as refused and not
        // sent again.
        figures.ProgramBytesRefused += bytes.size() - program.Offer(bytes.data(), bytes.size());
        figures.ReaderBytesRefused += bytes.size() - reader.Offer(bytes.data(), bytes.size());
        // The program answers nothing to telemetry; whatever it does send is read and dropped
        // so that it never waits on a full terminal.
        while (program.Take(answers, sizeof answers) > 0) {
        }
        figures.ProgramUnreadMax = std::max(figures.ProgramUnreadMax, program.Unread());
        figures.ReaderUnreadMax = std::max(figures.ReaderUnreadMax, reader.Unread());
        // With 2 ms chunks this looks every 100 ms. The flag sticks once set: T and t mean
        // stopped, Z a zombie, and ? that no state could be read.
        if (++chunks % StateCheckEvery == 0) {
            const char state = ProcessState(watched.Program);
            figures.ProgramStopped |= state == 'T' || state == 't' || state == 'Z' || state == '?';
        }
    }
    figures.Cpu = SpentSince(atStart, watched);
    figures.Seconds = std::chrono::duration<double>(Clock::now() - measureStart).count();
    return figures;
}
