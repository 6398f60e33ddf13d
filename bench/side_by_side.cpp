// Side by side: the program (`dorvik`, started from its executable and measured from
// outside) beside a plain reader of the same bytes, and its reply latency beside a bare echo.
// Nothing of the program is linked in, so the figures stay comparable while its insides
// change.
//
//   side_by_side [--dorvik PATH] [--echo PATH] [--rate PACKETS_PER_SECOND] [--seconds S]
//                [--warmup S] [--chunk-ms MS] [--replies N] [--display xvfb|offscreen]
//                [--reader PATH] [--verbose]
//
// One run: an X display (Xvfb; or Qt's offscreen platform), the program on one
// pseudo-terminal (`dorvik --port PTY`), `cat PTY > /dev/null` on a second one (or another
// reader given by `--reader`, on the same display, e.g. a serial terminal) and, when replies
// are measured, `pty_echo PTY` on a third. The harness plays the rover: it answers
// the greeting, reports firmware 1.4 and control mode Position, then
//   1. reply latency, idle: the motor state report, on and off in turn (the window's
//      "Enable Motors" box follows and the window answers with its motor packet), against
//      the same five bytes through the bare echo, the two taken in turn;
//   2. the rover reports synchronous packet mode (the window plots, as in an acquisition)
//      and the writer streams motion telemetry at the chosen rate to both terminals at the
//      same moments; the CPU of the program, the reader, the X server and the writer is
//      taken over the steady part;
//   3. the program must still be running and answer one more motor report.
// Prints one line of key=value figures on stdout and a summary on stderr; exits 1 when the
// program failed to start, to answer or to keep up.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Percentile.h"
#include "sidebyside/ChildProcesses.h"
#include "sidebyside/PacedStream.h"
#include "sidebyside/ReplyLatency.h"
#include "sidebyside/RoverPackets.h"
#include "sidebyside/XvfbDisplay.h"
#include "sim/PseudoTerminal.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct TOptions {
    std::string Dorvik;
    std::string Echo;
    std::string Reader = "cat";  // started as `Reader PTY`
    TStreamOptions Stream;
    int Replies = 300;
    bool Offscreen = false;
    bool Verbose = false;
};

struct TReplyFigures {
    std::vector<double> Program, Echo;
    int ProgramFailures = 0;  // no answer within the limit, or not the motor packet
    int EchoFailures = 0;
};

constexpr auto GreetingLimit = 30s;
constexpr auto ReplyLimit = 1s;
constexpr auto ReplySpacing = 10ms;  // between a program and an echo round trip
constexpr auto LiveLimit = 5s;
constexpr auto DrainLimit = 10s;

std::string Directory(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

bool Parse(int argc, char** argv, TOptions* options) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string here = Directory(n > 0 ? std::string(self, size_t(n)) : argv[0]);
    options->Dorvik = here + "/../dorvik";
    options->Echo = here + "/pty_echo";
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--verbose") {
            options->Verbose = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (key == "--dorvik") {
            options->Dorvik = value;
        } else if (key == "--echo") {
            options->Echo = value;
        } else if (key == "--reader") {
            options->Reader = value;
        } else if (key == "--rate") {
            options->Stream.PacketsPerSecond = std::atof(value.c_str());
        } else if (key == "--seconds") {
            options->Stream.Seconds = std::atof(value.c_str());
        } else if (key == "--warmup") {
            options->Stream.WarmupSeconds = std::atof(value.c_str());
        } else if (key == "--chunk-ms") {
            options->Stream.ChunkMilliseconds = std::atof(value.c_str());
        } else if (key == "--replies") {
            options->Replies = std::atoi(value.c_str());
        } else if (key == "--display" && (value == "xvfb" || value == "offscreen")) {
            options->Offscreen = value == "offscreen";
        } else {
            return false;
        }
    }
    return options->Stream.ChunkMilliseconds > 0 && options->Stream.Seconds > 0 &&
           options->Stream.PacketsPerSecond >= 0 && options->Replies >= 0;
}

void Send(TPseudoTerminal& pty, const TPacketBytes& packet) {
    pty.Offer(packet.data(), packet.size());
}

// Waits for the program's greeting among whatever it writes; false when it does not come or
// the program ends first.
bool AwaitGreeting(TPseudoTerminal& pty, TChildProcesses& children, pid_t program) {
    std::vector<uint8_t> heard;
    const Clock::time_point end = Clock::now() + GreetingLimit;
    while (Clock::now() < end && children.IsRunning(program)) {
        uint8_t chunk[64];
        heard.insert(heard.end(), chunk, chunk + pty.Take(chunk, sizeof chunk));
        for (size_t i = 0; i + Greeting.size() <= heard.size(); ++i) {
            if (std::equal(Greeting.begin(), Greeting.end(), heard.begin() + long(i))) {
                return true;
            }
        }
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

bool IsMotorAnswer(const TRoundTrip& trip, bool on) {
    const TPacketBytes& a = trip.Answer;
    return trip.Answered && a[0] == 0x12 && a[1] == (on ? 3 : 0) &&
           a[4] == uint8_t(a[0] ^ a[1] ^ a[2] ^ a[3]);
}

// Round trips to the program and to the echo in turn. `motorsOn` is the state of the
// window's "Enable Motors" box; every report flips it, so that the window answers each one.
TReplyFigures MeasureReplies(TPseudoTerminal& program, TPseudoTerminal& echo, int count,
                             bool* motorsOn) {
    TReplyFigures figures;
    for (int i = 0; i < count; ++i) {
        *motorsOn = !*motorsOn;
        const TPacketBytes request = MotorStateReport(*motorsOn);
        const TRoundTrip answer = RoundTrip(program, request, ReplyLimit);
        if (IsMotorAnswer(answer, *motorsOn)) {
            figures.Program.push_back(answer.Milliseconds);
        } else {
            ++figures.ProgramFailures;
        }
        std::this_thread::sleep_for(ReplySpacing);
        const TRoundTrip echoed = RoundTrip(echo, request, ReplyLimit);
        if (echoed.Answered && echoed.Answer == request) {
            figures.Echo.push_back(echoed.Milliseconds);
        } else {
            ++figures.EchoFailures;
        }
        std::this_thread::sleep_for(ReplySpacing);
    }
    return figures;
}

// How long the program takes to read what is still waiting for it; -1 when it does not.
double DrainMilliseconds(TPseudoTerminal& program) {
    const Clock::time_point start = Clock::now();
    while (program.Unread() > 0) {
        if (Clock::now() - start > DrainLimit) {
            return -1;
        }
        std::this_thread::sleep_for(1ms);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Percent(double seconds, double wall) {
    return wall > 0 ? 100 * seconds / wall : 0;
}

int Run(const TOptions& options) {
    const std::string loadBefore = LoadAverage();
    std::fprintf(stderr, "side_by_side: load before %s\n", loadBefore.c_str());
    TPseudoTerminal programPty, readerPty, echoPty;
    // Stopped before the terminals close: a program left searching a freed /dev/pts/N would
    // open the next program's terminal that takes the number.
    TChildProcesses children;
    if (!programPty.Opened() || !readerPty.Opened() || !echoPty.Opened()) {
        std::fprintf(stderr, "side_by_side: cannot open the pseudo-terminals\n");
        return 1;
    }
    const std::string output = options.Verbose ? "" : "/dev/null";
    std::string error;

    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen"};
    TXvfbDisplay display;
    if (!options.Offscreen) {
        display = StartXvfb(children, options.Verbose, &error);
        if (display.Pid < 0) {
            std::fprintf(stderr, "side_by_side: %s\n", error.c_str());
            return 1;
        }
        environment = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.Name};
    }
    const pid_t reader =
        children.Start({{options.Reader, readerPty.SlaveName()}, environment, "/dev/null"}, &error);
    const pid_t echo =
        options.Replies > 0
            ? children.Start({{options.Echo, echoPty.SlaveName()}, {}, output}, &error)
            : 0;
    const pid_t program =
        reader > 0 && echo >= 0
            ? children.Start(
                  {{options.Dorvik, "--port", programPty.SlaveName()}, environment, output}, &error)
            : -1;
    if (program < 0) {
        std::fprintf(stderr, "side_by_side: %s\n", error.c_str());
        return 1;
    }

    // The rover comes up: greeting answered, firmware 1.4, control mode Position.
    if (!AwaitGreeting(programPty, children, program)) {
        std::fprintf(stderr, "side_by_side: the program did not greet the rover\n");
        return 1;
    }
    Send(programPty, VersionReply);
    std::this_thread::sleep_for(300ms);
    Send(programPty, VersionReply);
    Send(programPty, PositionModeReply);
    std::this_thread::sleep_for(1s);

    bool motorsOn = false;
    const TReplyFigures replies = MeasureReplies(programPty, echoPty, options.Replies, &motorsOn);

    Send(programPty, SynchronousModeReply);
    std::this_thread::sleep_for(500ms);
    TStreamFigures stream;
    if (options.Stream.PacketsPerSecond > 0) {
        stream = RunStream(programPty, readerPty, options.Stream, {program, reader, display.Pid});
    }
    const double drainMs = DrainMilliseconds(programPty);
    motorsOn = !motorsOn;
    const bool answered =
        IsMotorAnswer(RoundTrip(programPty, MotorStateReport(motorsOn), LiveLimit), motorsOn);
    const bool running = children.IsRunning(program);
    const bool live = answered && running && !stream.ProgramStopped;
    const std::string loadAfter = LoadAverage();

    const double wall = stream.Seconds;
    const double programCpu = Percent(stream.Cpu.Program.RunSeconds, wall);
    const double readerCpu = Percent(stream.Cpu.Reader.RunSeconds, wall);
    const double ratio = readerCpu > 0 ? programCpu / readerCpu : 0;
    const double displayCpu = Percent(stream.Cpu.Display.RunSeconds, wall);
    const double writerCpu = Percent(stream.Cpu.Writer.RunSeconds, wall);
    const double replyP50 = Percentile(replies.Program, 0.5);
    const double echoP50 = Percentile(replies.Echo, 0.5);
    std::printf(
        "rate=%g display=%s chunk_ms=%g seconds=%.1f packets=%zu program_cpu=%.2f "
        "reader_cpu=%.3f ratio=%.2f display_cpu=%.2f writer_cpu=%.2f program_tick_cpu=%.1f "
        "reader_tick_cpu=%.1f program_refused=%zu reader_refused=%zu program_unread_max=%d "
        "reader_unread_max=%d late_max_ms=%.2f drain_ms=%.1f live=%s replies=%zu "
        "reply_failures=%d reply_p50_ms=%.3f reply_p99_ms=%.3f echo_p50_ms=%.3f "
        "echo_p99_ms=%.3f echo_failures=%d reply_minus_echo_ms=%.3f load_before=%.2f "
        "load_after=%.2f\n",
        options.Stream.PacketsPerSecond, options.Offscreen ? "offscreen" : "xvfb",
        options.Stream.ChunkMilliseconds, wall, stream.PacketsOffered, programCpu, readerCpu, ratio,
        displayCpu, writerCpu, Percent(stream.Cpu.Program.TickSeconds, wall),
        Percent(stream.Cpu.Reader.TickSeconds, wall), stream.ProgramBytesRefused,
        stream.ReaderBytesRefused, stream.ProgramUnreadMax, stream.ReaderUnreadMax,
        stream.LateMaxMilliseconds, drainMs, live ? "yes" : "no", replies.Program.size(),
        replies.ProgramFailures, replyP50, Percentile(replies.Program, 0.99), echoP50,
        Percentile(replies.Echo, 0.99), replies.EchoFailures, replyP50 - echoP50,
        std::atof(loadBefore.c_str()), std::atof(loadAfter.c_str()));
    std::fflush(stdout);

    if (options.Stream.PacketsPerSecond > 0) {
        std::fprintf(stderr,
                     "side_by_side: %g packets/s for %.1f s (%s): program %.2f %% of a core, "
                     "plain reader %.3f %%, %.1f times the reader; X server %.2f %%, writer "
                     "%.2f %%\n"
                     "side_by_side: bytes refused: program %zu, reader %zu; at most %d bytes "
                     "waited for the program, drained in %.1f ms after the stream\n",
                     options.Stream.PacketsPerSecond, wall,
                     options.Offscreen ? "offscreen" : "on Xvfb", programCpu, readerCpu, ratio,
                     displayCpu, writerCpu, stream.ProgramBytesRefused, stream.ReaderBytesRefused,
                     stream.ProgramUnreadMax, drainMs);
    }
    if (options.Replies > 0) {
        std::fprintf(stderr,
                     "side_by_side: reply latency, idle: program median %.3f ms (p99 %.3f), bare "
                     "echo median %.3f ms (p99 %.3f): %+.3f ms; %d and %d failed of %d\n",
                     replyP50, Percentile(replies.Program, 0.99), echoP50,
                     Percentile(replies.Echo, 0.99), replyP50 - echoP50, replies.ProgramFailures,
                     replies.EchoFailures, options.Replies);
    }
    std::fprintf(stderr, "side_by_side: program %s; load after %s\n",
                 live        ? "live to the end"
                 : !running  ? "NOT live: it has ended"
                 : !answered ? "NOT live: no answer to the last motor report"
                             : "NOT live: it was seen stopped during the stream",
                 loadAfter.c_str());
    const bool keptUp = stream.ProgramBytesRefused == 0 && drainMs >= 0;
    return live && keptUp && replies.ProgramFailures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (!Parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: side_by_side [--dorvik PATH] [--echo PATH] [--rate PACKETS_PER_S] "
                     "[--seconds S] [--warmup S] [--chunk-ms MS] [--replies N] "
                     "[--display xvfb|offscreen] [--reader PATH] [--verbose]\n");
        return 2;
    }
    return Run(options);
}
