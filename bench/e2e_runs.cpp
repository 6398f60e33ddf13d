// Runs, end to end. One scenario per run; prints one line of "key=value" figures for
// bench/run.sh.
//
//   e2e_runs overlay-20 [SECONDS]   the Runs window with 20 runs overlaid, repainted 60 times a
//                                   second, while the simulated rover streams 1000 packets/s
//                                   into the main window (position control, Trigger Auto)
//   overlay-20-zoom [SECONDS]       the same, each frame after a wheel step over the chart (in
//                                   and out in turn), so that every frame draws the traces anew;
//                                   the frame repaints the chart, which is all the wheel changes
//   overlay-none [SECONDS]          the same stream with the Runs window closed: the main
//                                   window's figures to compare with
//   replay-hour                     `--headless --replay FILE --runs OUT.csv` (RunHeadless, in
//                                   this process) over a one-hour session of the simulated
//                                   rover in position control, written beforehand
//
// Figures: the Runs window's frames (every update request it handles: what changed, painted
// and flushed) p50, p99 and max; telemetry packets
// the rover wrote against those the window dispatched (lost: never dispatched); the main
// window's latency from the rover's write to the dispatch (p50, p99); the captures made and
// whether each one's step box reads its run's figures. replay-hour: the session's size, the
// wall time of the conversion and the steps found.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "EventLoop.h"
#include "Percentile.h"
#include "app/widgets/RadioGroup.h"
#include "app/widgets/RunsChart.h"
#include "app/window/RunsWindow.h"
#include "recording/SessionWriter.h"
#include "sim/RoverFirmware.h"
#include "sim/RoverHost.h"
#include "station/Headless.h"
#include "support/FormProbe.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Times each frame of one window: the backing store's update request, in which it paints what
// changed and flushes it.
class TFrameTimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (Watched == nullptr || receiver != Watched || event->type() != QEvent::UpdateRequest) {
            return QApplication::notify(receiver, event);
        }
        const Clock::time_point start = Clock::now();
        const bool done = QApplication::notify(receiver, event);
        Frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return done;
    }

    QObject* Watched = nullptr;
    std::vector<double> Frames;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Twenty tries of a 4000-count step: first-order responses of different speeds and gains.
std::vector<TRun> TwentyRuns() {
    std::vector<TRun> runs;
    for (int k = 0; k < 20; ++k) {
        TRun run;
        run.ControlMode = 3;
        run.SamplePeriod = 0.004;
        run.Label = "try " + std::to_string(k + 1);
        for (int i = 0; i < 251; ++i) {
            const double reference = i < 25 ? -2000 : 2000;
            const double t = std::max(0, i - 25);
            run.Reference.push_back(reference);
            run.Actual.push_back(-2000 + (4000 + 40 * k) * (1 - std::exp(-t / (10.0 + 4 * k))));
        }
        run.Figures = MeasureStepResponse(run.Reference, run.Actual, run.SamplePeriod);
        runs.push_back(std::move(run));
    }
    return runs;
}

int Overlay(const std::string& name, double seconds) {
    const bool runsWindow = name != "overlay-none";
    const bool zooming = name == "overlay-20-zoom";
    std::mutex lock;
    std::vector<std::pair<Packet, Clock::time_point>> written;
    written.reserve(400000);
    TRoverHostOptions host;
    host.OnPacketWritten = [&](const Packet& p, Clock::time_point at) {
        if (p.Command == 0x10 || p.Command == 0x11) {
            const std::lock_guard guard(lock);
            written.emplace_back(p, at);
        }
    };
    TRoverHost rover(host);
    std::string error;
    if (!rover.Start(&error)) {
        std::fprintf(stderr, "e2e_runs: cannot start the rover: %s\n", error.c_str());
        return 1;
    }
    TFormOptions options;
    options.Ports = {QString::fromStdString(rover.PortName())};
    TDorvikInterfaceForm window(options);
    window.show();
    TFormProbe form(window);
    std::vector<std::pair<Packet, Clock::time_point>> dispatched;
    dispatched.reserve(400000);
    QObject::connect(&form.Supervisor, &TLinkSupervisor::PacketReady, [&] {
        const Packet& p = form.Link.Current();
        if (form.Link.Status() == TLinkStatus::Packet && (p.Command == 0x10 || p.Command == 0x11)) {
            dispatched.emplace_back(p, Clock::now());
        }
    });
    if (!RunUntil([&] { return form.Supervisor.RoverDetected(); }, 10s)) {
        std::fprintf(stderr, "e2e_runs: the rover was not detected\n");
        return 1;
    }
    RunFor(300ms);
    int captures = 0;
    int figuresAsRun = 0;
    // After the step box and the run list have taken the capture.
    QObject::connect(&form.Acquisition, &TAcquisition::CaptureCompleted, [&](const TCapture& c) {
        const auto& runs = form.Station.Runs.Runs();
        const auto opened =
            std::ranges::find_if(runs, [](const TRun& r) { return !r.Source.empty(); });
        ++captures;
        figuresAsRun += opened != runs.begin() && std::prev(opened)->Reference == c.Reference &&
                        form.PositionStepLabel->text().toStdString() ==
                            StepResponseText(std::prev(opened)->Figures);
    });
    TRunsWindow* runs = nullptr;
    if (runsWindow) {
        form.Station.Runs.AddOpened(TwentyRuns(), "bench");
        form.TuningRuns->trigger();
        runs = window.findChild<TRunsWindow*>(QStringLiteral("RunsWindow"));
        runs->findChild<QTableView*>(QStringLiteral("RunsTable"))->selectAll();
        RunFor(100ms);
    }
    form.TriggerRadioGroup->SetItemIndex(0);
    form.Motion.PositionStartBtnClick();
    RunFor(300ms);
    form.AcquisitionStartBtn->click();
    RunFor(500ms);

    // Every frame the Runs window paints is timed (TFrameTimingApplication), those the timer
    // asks for and those the window makes of its own (a new run, the smoothed drawing after a
    // zoom).
    TFrameTimingApplication& timing = *static_cast<TFrameTimingApplication*>(qApp);
    timing.Watched = runs;
    QTimer frameTimer;
    frameTimer.setInterval(16);
    bool zoomIn = true;
    QObject::connect(&frameTimer, &QTimer::timeout, [&] {
        if (zooming) {
            // A wheel step over the chart, in and out in turn: the traces are drawn anew.
            TRunsChart* chart = runs->findChild<TRunsChart*>();
            const QPointF at(chart->width() / 2.0, chart->height() / 2.0);
            QWheelEvent wheel(at, chart->mapToGlobal(at), {}, {0, zoomIn ? 120 : -120},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            zoomIn = !zoomIn;
            QCoreApplication::sendEvent(chart, &wheel);
        } else {
            runs->update();  // the whole window, table and chart
        }
    });
    if (runs != nullptr) {
        frameTimer.start();
    }
    const Clock::time_point t0 = Clock::now();
    RunFor(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
    const Clock::time_point t1 = Clock::now();
    frameTimer.stop();
    const std::vector<double> frames = std::exchange(timing.Frames, {});
    timing.Watched = nullptr;
    form.AcquisitionStopBtn->click();
    form.Motion.PositionStopBtnClick();
    RunFor(1s);
    rover.Stop();

    std::vector<double> latencies;
    size_t matched = 0;
    {
        const std::lock_guard guard(lock);
        const size_t common = std::min(written.size(), dispatched.size());
        for (size_t i = 0; i < common; ++i) {
            if (written[i].first == dispatched[i].first) {
                ++matched;
                if (written[i].second >= t0 && written[i].second < t1) {
                    latencies.push_back(Ms(dispatched[i].second - written[i].second));
                }
            }
        }
    }
    std::printf(
        "scenario=%s seconds=%.1f frames=%zu frame_p50_ms=%.2f frame_p99_ms=%.2f "
        "frame_max_ms=%.2f sent=%zu dispatched=%zu lost=%zu latency_p50_ms=%.2f "
        "latency_p99_ms=%.2f captures=%d figures_as_run=%d\n",
        name.c_str(), Ms(t1 - t0) / 1000, frames.size(), Percentile(frames, 0.5),
        Percentile(frames, 0.99), Percentile(frames, 1.0), written.size(), dispatched.size(),
        written.size() - matched, Percentile(latencies, 0.5), Percentile(latencies, 0.99), captures,
        figuresAsRun);
    form.FormClose();
    return 0;
}

// One hour of the simulated rover in position control, streaming, as a recorded session: the
// bytes of each 4 ms sample on one line.
bool WriteHourSession(const QString& path) {
    TRoverSimOptions options;
    options.MotorsOn = true;
    TRoverFirmware firmware(options);
    TSimTime now = 0;
    TSessionWriter writer([&now] { return std::chrono::nanoseconds(now); });
    QString reason;
    if (!writer.Open(path, reason)) {
        std::fprintf(stderr, "e2e_runs: %s\n", qPrintable(reason));
        return false;
    }
    // The greeting's state report (position control), then synchronous mode.
    firmware.Receive(Packet::Make(0x04, 0, 0, 0));
    firmware.Receive(Packet::Make(0x0A, 2, 1, 0));
    const TSimTime hour = 3600 * SimSecond;
    QByteArray bytes;
    for (now = 0; now < hour; now += TRoverFirmware::SamplePeriod) {
        firmware.Advance(now);
        bytes.clear();
        for (const Packet& p : firmware.TakeOutput()) {
            for (const uint8_t b : p.Bytes()) {
                bytes.append(char(b));
            }
        }
        writer.Record(TSessionDirection::Rx, bytes);
    }
    writer.Close();
    return true;
}

int ReplayHour() {
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("hour.session"));
    if (!WriteHourSession(session)) {
        return 1;
    }
    TRunOptions options;
    options.ReplayFile = session;
    options.RunsFile = dir.filePath(QStringLiteral("steps.csv"));
    QElapsedTimer timer;
    timer.start();
    const int code = RunHeadless(options);
    const double wall = double(timer.elapsed()) / 1000;
    QFile steps(options.RunsFile);
    steps.open(QIODevice::ReadOnly);
    const qsizetype rows = steps.readAll().count('\n') - 1;
    std::printf("scenario=replay-hour session_mb=%.1f seconds=%.2f steps=%lld code=%d\n",
                double(QFile(session).size()) / 1048576, wall, static_cast<long long>(rows), code);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TFrameTimingApplication app(argc, argv);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    if (scenario == "overlay-20" || scenario == "overlay-20-zoom" || scenario == "overlay-none") {
        return Overlay(scenario, seconds);
    }
    if (scenario == "replay-hour") {
        return ReplayHour();
    }
    std::fprintf(
        stderr,
        "usage: e2e_runs overlay-20|overlay-20-zoom|overlay-none [SECONDS] | replay-hour\n");
    return 2;
}
