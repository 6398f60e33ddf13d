// End to end: the real window offscreen, its link timer running, connected over a
// pseudo-terminal to the simulated rover (TRoverHost, on its own thread in this process).
// One scenario per run; prints one line of "key=value" figures for bench/run.sh.
//
//   e2e_link SCENARIO [SECONDS]
//
//   roll-1000, auto-1000   acquisition at the rover's native 1000 packets/s, both graphs in
//                          Roll or in Auto, the motors running, the four labels and the memo live
//   roll-2304, auto-2304   the same with the rover streaming at the full line rate
//   stall-1000, stall-2304 Roll, with the window thread blocked for 500 ms three times
//   log-2304               the Packets page shown with Receive Enable ticked while the rover
//                          streams at the line rate: heap growth per logged row
//   roll-1000-raw          roll-1000 with the rover's pseudo-terminal served by ser2net on the
//   roll-1000-rfc2217      loopback, the window connected to it raw or with RFC 2217
//   idle-silent            greeting a rover that never answers
//   idle-connected         connected to a rover that sends nothing
//   startup                process start (exec) to the first painted window
//
// Figures: packets the rover wrote and packets the window dispatched (telemetry only), CPU of
// the window thread (RUSAGE_THREAD: the rover's thread is left out) and of the whole process,
// latency from the rover's write of a packet to its dispatch, peak resident memory.
//
// The dispatch is observed without touching the program: every packet the link supervisor
// hands on for dispatch is seen through its signal, as the window sees it.

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EventLoop.h"
#include "Percentile.h"
#include "app/widgets/RadioGroup.h"
#include "sim/RoverHost.h"
#include "support/FormProbe.h"
#include "support/Ser2net.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct TStamp {
    Packet Bytes;
    Clock::time_point At;
};

// Written by the rover's thread (under the lock), read by the window thread when it is done.
std::mutex WrittenLock;
std::vector<TStamp> Written;
// Only the window thread touches these.
std::vector<TStamp> Dispatched;
Clock::time_point StallUntil;

bool IsTelemetry(const Packet& p) {
    return p.Command == 0x10 || p.Command == 0x11;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// User and system time of another process so far, from /proc/PID/stat.
double ProcessCpuSeconds(qint64 pid) {
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (stat == nullptr) {
        return 0;
    }
    char line[1024] = {};
    const size_t got = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    line[got] = 0;
    const char* rest = std::strrchr(line, ')');  // the command's name may hold spaces
    unsigned long long user = 0, system = 0;
    if (rest == nullptr ||
        std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                    &system) != 2) {
        return 0;
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

struct TScenario {
    std::string Name;
    bool LineRate = false;
    bool Silent = false;
    bool Acquire = false;
    int Trigger = 1;         // 0 Auto, 1 Roll
    int Stalls = 0;          // 500 ms stalls of the window thread during the acquisition
    bool PacketLog = false;  // the Packets page shown with Receive Enable ticked
    std::string Via;         // "raw" or "rfc2217": through ser2net; empty: the pty itself
};

TScenario Parse(const std::string& name) {
    TScenario s;
    s.Name = name;
    s.LineRate = name.size() > 5 && name.compare(name.size() - 4, 4, "2304") == 0;
    s.Silent = name == "idle-silent";
    s.PacketLog = name.rfind("log-", 0) == 0;
    s.Acquire = name.rfind("roll-", 0) == 0 || name.rfind("auto-", 0) == 0 ||
                name.rfind("stall-", 0) == 0 || s.PacketLog;
    s.Trigger = name.rfind("auto-", 0) == 0 ? 0 : 1;
    s.Stalls = name.rfind("stall-", 0) == 0 ? 3 : 0;
    for (const char* via : {"raw", "rfc2217"}) {
        const std::string suffix = std::string("-") + via;
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            s.Via = via;
        }
    }
    return s;
}

int RunLink(const TScenario& scenario, double seconds) {
    Written.reserve(200000);
    Dispatched.reserve(200000);

    TRoverHostOptions hostOptions;
    hostOptions.Rover.LineRate = scenario.LineRate;
    hostOptions.Rover.Silent = scenario.Silent;
    hostOptions.OnPacketWritten = [](const Packet& p, Clock::time_point at) {
        std::lock_guard guard(WrittenLock);
        Written.push_back({p, at});
    };
    TRoverHost rover(hostOptions);
    std::string error;
    if (!rover.Start(&error)) {
        std::fprintf(stderr, "e2e_link: cannot start the rover: %s\n", error.c_str());
        return 1;
    }

    // ser2net runs as its own process: its CPU is read from /proc and reported apart.
    std::unique_ptr<TSer2net> server;
    TFormOptions options;
    options.Ports = {QString::fromStdString(rover.PortName())};
    if (!scenario.Via.empty()) {
        server = std::make_unique<TSer2net>(options.Ports.first());
        if (!server->Start()) {
            std::fprintf(stderr, "e2e_link: %s\n", qPrintable(server->Error()));
            return 1;
        }
        options.Ports = {scenario.Via == "raw" ? server->RawAddress() : server->TelnetAddress()};
    }
    options.ShowPacketsTab = scenario.PacketLog;
    TDorvikInterfaceForm window(options);
    window.show();
    TFormProbe form(window);
    QObject::connect(&form.Supervisor, &TLinkSupervisor::PacketReady, [&form] {
        if (form.Link.Status() == TLinkStatus::Packet) {
            Dispatched.push_back({form.Link.Current(), Clock::now()});
        }
    });

    if (scenario.Silent) {
        // The first greeting has been sent once the port is open; measure the greetings after.
        if (!RunUntil([&] { return form.Supervisor.PortOpen(); }, 10s)) {
            std::fprintf(stderr, "e2e_link: the port did not open\n");
            return 1;
        }
    } else {
        // Detected, and the state report that follows the greeting handled.
        if (!RunUntil([&] { return form.Supervisor.RoverDetected() && Dispatched.size() >= 11; },
                      10s)) {
            std::fprintf(stderr, "e2e_link: the rover was not detected\n");
            return 1;
        }
        RunFor(300ms);
    }
    if (scenario.PacketLog) {
        form.PageControl->setCurrentIndex(2);
        form.ReceiveEnableCheckBox->setChecked(true);
    }
    if (scenario.Acquire) {
        form.TriggerRadioGroup->SetItemIndex(scenario.Trigger);
        form.Motion.PositionStartBtnClick();  // a moving signal, so the triggered display draws
        RunFor(300ms);
        form.AcquisitionStartBtn->click();
    }

    const Clock::duration span =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    QTimer stall;
    int stallsLeft = scenario.Stalls;
    if (stallsLeft > 0) {
        // A blocking save or a slow dialog: the window thread does nothing else for 500 ms.
        stall.setInterval(int(seconds * 1000 / (scenario.Stalls + 1)));
        QObject::connect(&stall, &QTimer::timeout, [&] {
            if (stallsLeft-- > 0) {
                std::this_thread::sleep_for(500ms);
            }
        });
        stall.start();
    }
    RunFor(100ms);
    const size_t heap0 = mallinfo2().uordblks;
    const int rows0 = form.PacketList->model()->rowCount();
    const double threadCpu0 = CpuSeconds(RUSAGE_THREAD);
    const double processCpu0 = CpuSeconds(RUSAGE_SELF);
    const double serverCpu0 = server ? ProcessCpuSeconds(server->ProcessId()) : 0;
    const Clock::time_point t0 = Clock::now();
    RunFor(span);
    const Clock::time_point t1 = Clock::now();
    const double threadCpu = CpuSeconds(RUSAGE_THREAD) - threadCpu0;
    const double processCpu = CpuSeconds(RUSAGE_SELF) - processCpu0;
    const double serverCpu = server ? ProcessCpuSeconds(server->ProcessId()) - serverCpu0 : 0;
    stall.stop();
    RunFor(100ms);  // the last batch of log rows reaches the list
    const int rowsLogged = form.PacketList->model()->rowCount() - rows0;
    const double heapGrowth = double(mallinfo2().uordblks) - double(heap0);

    if (scenario.Acquire) {
        form.AcquisitionStopBtn->click();
        form.Motion.PositionStopBtnClick();
    }
    // Everything the rover still sends before it hears the stop is taken too.
    size_t seen = 0;
    RunUntil(
        [&] {
            std::lock_guard guard(WrittenLock);
            const bool quiet = Written.size() == seen;
            seen = Written.size();
            return quiet;
        },
        5s);
    RunFor(300ms);
    const long peak = PeakKilobytes();
    const TRoverHostStats stats = rover.Stats();
    rover.Stop();

    std::vector<TStamp> written;
    {
        std::lock_guard guard(WrittenLock);
        for (const TStamp& s : Written) {
            if (IsTelemetry(s.Bytes)) {
                written.push_back(s);
            }
        }
    }
    std::vector<TStamp> dispatched;
    for (const TStamp& s : Dispatched) {
        if (IsTelemetry(s.Bytes)) {
            dispatched.push_back(s);
        }
    }
    // Telemetry leaves in order and each packet is dispatched once: the i-th written is the
    // i-th dispatched until the first loss, which shows as a packet that differs.
    std::vector<double> latencies;
    size_t mismatched = 0;
    const size_t common = std::min(written.size(), dispatched.size());
    for (size_t i = 0; i < common; ++i) {
        if (!(written[i].Bytes == dispatched[i].Bytes)) {
            ++mismatched;
            continue;
        }
        if (written[i].At >= t0 && written[i].At < t1) {
            latencies.push_back(Seconds(dispatched[i].At - written[i].At) * 1000);
        }
    }
    const double wall = Seconds(t1 - t0);
    std::printf(
        "scenario=%s seconds=%.1f sent=%zu dispatched=%zu lost=%zu mismatched=%zu "
        "bytes_lost=%llu thread_cpu=%.2f process_cpu=%.2f p50_ms=%.2f p99_ms=%.2f max_ms=%.2f "
        "peak_mb=%.1f%s%s\n",
        scenario.Name.c_str(), wall, written.size(), dispatched.size(),
        written.size() - std::min(written.size(), dispatched.size()), mismatched,
        static_cast<unsigned long long>(stats.BytesLost), 100 * threadCpu / wall,
        100 * processCpu / wall, Percentile(latencies, 0.5), Percentile(latencies, 0.99),
        Percentile(latencies, 1.0), double(peak) / 1024,
        scenario.PacketLog ? QStringLiteral(" log_rows=%1 heap_growth_mb=%2 bytes_per_row=%3")
                                 .arg(rowsLogged)
                                 .arg(heapGrowth / 1048576, 0, 'f', 1)
                                 .arg(rowsLogged > 0 ? heapGrowth / rowsLogged : 0.0, 0, 'f', 1)
                                 .toLatin1()
                                 .constData()
                           : "",
        server ? QStringLiteral(" ser2net_cpu=%1")
                     .arg(100 * serverCpu / wall, 0, 'f', 2)
                     .toLatin1()
                     .constData()
               : "");
    form.FormClose();
    return 0;
}

// The child: the program's start as main() makes it, until the window's first frame is painted.
int ShowWindow() {
    int argc = 1;
    char name[] = "dorvik";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    TDorvikInterfaceForm form;
    struct TFirstPaint : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && !Seen) {
                Seen = true;
                // Reported once the whole frame has been painted and flushed.
                QTimer::singleShot(0, [] {
                    std::printf("%lld\n",
                                static_cast<long long>(Clock::now().time_since_epoch().count()));
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
            return false;
        }
        bool Seen = false;
    } firstPaint;
    app.installEventFilter(&firstPaint);
    form.show();
    return app.exec();
}

// Forks and execs this program as the child above; the clock is shared by both processes.
int MeasureStartup(const char* self) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return 1;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe[1], STDOUT_FILENO);
        ::close(pipe[0]);
        ::close(pipe[1]);
        execl(self, self, "show-window", static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(pipe[1]);
    char text[64] = {};
    size_t got = 0;
    ssize_t n = 0;
    while (got < sizeof text - 1 && (n = ::read(pipe[0], text + got, sizeof text - 1 - got)) > 0) {
        got += size_t(n);
    }
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const long long shown = std::atoll(text);
    if (shown == 0) {
        std::fprintf(stderr, "e2e_link: the window was never painted\n");
        return 1;
    }
    const Clock::time_point at{Clock::duration(shown)};
    std::printf("scenario=startup shown_ms=%.1f\n", Seconds(at - start) * 1000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (scenario == "show-window") {
        return ShowWindow();
    }
    if (scenario == "startup") {
        return MeasureStartup("/proc/self/exe");
    }
    const TScenario s = Parse(scenario);
    if (!s.Acquire && !s.Silent && scenario != "idle-connected") {
        std::fprintf(
            stderr,
            "usage: e2e_link roll-1000|auto-1000|roll-2304|auto-2304|stall-1000|"
            "stall-2304|log-2304|roll-1000-raw|roll-1000-rfc2217|idle-silent|idle-connected|"
            "startup [SECONDS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    return RunLink(s, argc > 2 ? std::atof(argv[2]) : 5.0);
}
