// End to end: step experiments and the guard without a window, over a pseudo-terminal to the
// simulated rover (TRoverHost, on its own thread in this process), on the system's clock.
// Prints one line of "key=value" figures for bench/run.sh.
//
//   e2e_experiment guard [TRIPS]   the runaway set b0 = -192, started TRIPS times (default 20)
//   e2e_experiment sweep [TRIALS]  a sweep of b0 in Position control, TRIALS trials (default
//                                  20), the first of them the runaway
//
// guard: from the arrival of the first out-of-band sample (the link's read that brought it) to
// the motors-off packet handed to the port (the link's write), p50 / p99 / max; from the
// rover's write of that sample to the same write (the whole path, the line included); and
// from the motors-off packet to the restored set confirmed by read-back.
// sweep: the experiment's wall time against the trials' own capture time, from each motors-on
// packet to the motors-off packet after it (as the link wrote them), summed.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Percentile.h"
#include "graph/ImageSurface.h"
#include "link/LinkClock.h"
#include "sim/RoverHost.h"
#include "station/GroundStation.h"
#include "tuning/ExperimentRunner.h"
#include "tuning/Guard.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the event loop until `done` holds (looked at every 2 ms) or `seconds` have passed.
template <typename Condition>
bool RunUntil(Condition done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    QEventLoop loop;
    QTimer look;
    look.setInterval(2);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done() || Clock::now() >= end) {
            loop.quit();
        }
    });
    look.start();
    if (!done()) {
        loop.exec();
    }
    return done();
}

bool IsMotorsPacket(QByteArrayView bytes, int p1) {
    return bytes.size() >= 2 && uint8_t(bytes[0]) == 0x12 && uint8_t(bytes[1]) == p1;
}

// The station on the rover's pseudo-terminal, connected, streaming in Position control.
struct TBench {
    TBench() {
        TRoverHostOptions host;
        host.OnPacketWritten = [this](const Packet& p, Clock::time_point at) {
            if (p.Command == 0x11 && p.Parameter1 == 1) {
                const std::lock_guard guard(Lock);
                Positions.push_back({p.Value(), at});
            }
        };
        Rover = std::make_unique<TRoverHost>(host);
        std::string error;
        if (!Rover->Start(&error)) {
            std::fprintf(stderr, "e2e_experiment: %s\n", error.c_str());
            std::exit(1);
        }
        TStationOptions options;
        options.Ports = {QString::fromStdString(Rover->PortName())};
        options.Surfaces = {&Velocity, &Position, &Comms};
        Station = std::make_unique<TGroundStation>(std::move(options));
        Station->Supervisor.SetActivePage(TStationPage::NoWindow);
        Station->Supervisor.ScanPorts();
        if (!RunUntil([this] { return Station->Supervisor.RoverDetected(); }, 10)) {
            std::fprintf(stderr, "e2e_experiment: the rover did not answer\n");
            std::exit(1);
        }
        QObject::connect(&Station->Link, &TPacketLink::BytesRead,
                         [this](QByteArrayView) { LastRead = Clock::now(); });
    }

    // The first sample the rover wrote with `value` at or after `from`.
    std::optional<Clock::time_point> WrittenAt(int16_t value, Clock::time_point from) {
        const std::lock_guard guard(Lock);
        for (const auto& [v, at] : Positions) {
            if (at >= from && v == value) {
                return at;
            }
        }
        return std::nullopt;
    }

    TImageSurface Velocity, Position, Comms;
    std::unique_ptr<TRoverHost> Rover;
    std::unique_ptr<TGroundStation> Station;
    Clock::time_point LastRead;
    std::mutex Lock;
    std::vector<std::pair<int16_t, Clock::time_point>> Positions;
};

int Guard(int trips) {
    TBench bench;
    TRoverModel& rover = bench.Station->Rover;
    TGuard guard(rover, SystemLinkClock());
    TCoefficientValues previous{};
    for (int i = 0; i < 6; ++i) {
        previous[size_t(i)] = TMotionModel::DefaultCoefficients[size_t(i)];
    }
    previous[13] = previous[16] = 1;
    guard.SetFallback(previous, QStringLiteral("the previous set"));
    TCoefficientValues runaway = previous;
    runaway[0] = -192;

    int16_t lastPosition = 0;
    QObject::connect(&rover, &TRoverModel::MotionSampleReceived, [&](TMotionQuantity q, int16_t v) {
        if (q == TMotionQuantity::Position) {
            lastPosition = v;
        }
    });
    std::optional<Clock::time_point> offWritten;
    Clock::time_point readBeforeOff;
    QObject::connect(&bench.Station->Link, &TPacketLink::BytesWritten, [&](QByteArrayView bytes) {
        // The trip writes the motors-off packet while the guard is still armed.
        if (!offWritten && guard.Armed() && IsMotorsPacket(bytes, 0)) {
            offWritten = Clock::now();
            readBeforeOff = bench.LastRead;
        }
    });
    std::optional<int16_t> trippedAt;
    QObject::connect(&guard, &TGuard::Tripped, [&] { trippedAt = lastPosition; });
    bool restored = false;
    bool confirmed = true;
    QObject::connect(&guard, &TGuard::Restored, [&](const QString&, bool ok) {
        restored = true;
        confirmed = confirmed && ok;
    });

    rover.SendControlMode(3);
    bench.Station->Acquisition.Start();
    std::vector<double> toPort, fromRover, toConfirmed;
    int missed = 0;
    for (int trip = 0; trip < trips; ++trip) {
        rover.SendMotors(false);
        RunUntil([] { return false; }, 0.4);  // the rover comes to rest
        rover.UploadAll(runaway);
        RunUntil([] { return false; }, 0.05);
        offWritten.reset();
        trippedAt.reset();
        restored = false;
        guard.Watch(TGuardedQuantity::Position);
        const Clock::time_point start = Clock::now();
        rover.SendResetPosition();
        rover.SendMotors(true);
        if (!RunUntil([&] { return restored; }, 5) || !offWritten || !trippedAt) {
            ++missed;
            continue;
        }
        const Clock::time_point confirmedAt = Clock::now();
        // The guard's write is made in the handling of the read that brought the sample; the
        // write flag above fires inside it, so the time after the restore is not mixed in.
        toPort.push_back(Ms(*offWritten - readBeforeOff));
        if (const auto written = bench.WrittenAt(*trippedAt, start)) {
            fromRover.push_back(Ms(*offWritten - *written));
        }
        toConfirmed.push_back(Ms(confirmedAt - *offWritten));
    }
    bench.Station->Acquisition.Stop();
    rover.SendMotors(false);
    RunUntil([] { return false; }, 0.1);
    bench.Station->Release();
    std::printf(
        "scenario=guard trips=%zu missed=%d confirmed=%d port_p50_ms=%.3f port_p99_ms=%.3f "
        "port_max_ms=%.3f wire_p50_ms=%.3f wire_p99_ms=%.3f restore_p50_ms=%.1f "
        "restore_max_ms=%.1f\n",
        toPort.size(), missed, confirmed ? 1 : 0, Percentile(toPort, 0.5), Percentile(toPort, 0.99),
        Percentile(toPort, 1), Percentile(fromRover, 0.5), Percentile(fromRover, 0.99),
        Percentile(toConfirmed, 0.5), Percentile(toConfirmed, 1));
    return missed == 0 ? 0 : 1;
}

int Sweep(int trials) {
    TBench bench;
    TRoverModel& rover = bench.Station->Rover;
    TGuard guard(rover, SystemLinkClock());
    TExperimentRunner runner(rover, bench.Station->Acquisition, guard, bench.Station->Runs,
                             SystemLinkClock());
    TExperiment experiment;
    experiment.Mode = TExperimentMode::Position;
    std::vector<int16_t> values = {-192};
    for (int i = 1; i < trials; ++i) {
        values.push_back(int16_t(96 + 16 * i));
    }
    experiment.Varied = {{0, values}};

    double captureMs = 0;
    std::optional<Clock::time_point> motorsOn;
    QObject::connect(&bench.Station->Link, &TPacketLink::BytesWritten, [&](QByteArrayView bytes) {
        if (!runner.Running()) {
            return;
        }
        if (IsMotorsPacket(bytes, 3) && !motorsOn) {
            motorsOn = Clock::now();
        } else if (IsMotorsPacket(bytes, 0) && motorsOn) {
            captureMs += Ms(Clock::now() - *motorsOn);
            motorsOn.reset();
        }
    });
    std::optional<TExperimentOutcome> outcome;
    QObject::connect(&runner, &TExperimentRunner::Finished,
                     [&](const TExperimentOutcome& end) { outcome = end; });
    const Clock::time_point start = Clock::now();
    runner.Start(experiment);
    RunUntil([&] { return outcome.has_value(); }, 10.0 * trials);
    const double wallMs = Ms(Clock::now() - start);
    bench.Station->Release();
    const bool done = outcome && outcome->End == TExperimentEnd::Completed;
    std::printf(
        "scenario=sweep trials=%zu completed=%d guard=%d kept_confirmed=%d wall_s=%.2f "
        "capture_s=%.2f overhead_pct=%.1f\n",
        runner.Results().size(), done ? 1 : 0, outcome && outcome->GuardTripped ? 1 : 0,
        outcome && outcome->KeptConfirmed ? 1 : 0, wallMs / 1000, captureMs / 1000,
        captureMs > 0 ? (wallMs - captureMs) / captureMs * 100 : 0);
    return done ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const std::string scenario = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 20;
    if (scenario == "guard") {
        return Guard(count);
    }
    if (scenario == "sweep") {
        return Sweep(count);
    }
    std::fprintf(stderr, "usage: e2e_experiment guard|sweep [COUNT]\n");
    return 2;
}
