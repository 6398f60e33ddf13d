// End to end: the real window offscreen replaying an hour's session (500 motion samples a
// second, as the simulated rover streams, about 110 MB), steered through its replay bar.
// Prints one line of "key=value" figures.
//
//   e2e_replay [SECONDS_OF_SESSION]   (default 3600)
//
// Figures: the session's size and the time to write it; the index's reading time on its
// thread and the longest the window's event loop was held meanwhile; for moves forward to 10 %,
// 50 % and 90 % of the session and back to 50 %, 10 % and (from 95 %) 90 %, the time from the
// move to the first frame painted after the link has taken everything up to there, and the
// longest hold of the event loop; a step back at 90 %; at 20x, the
// samples played per second of wall time and the longest hold of the event loop over 5 s;
// the index's memory; the CSV export of the charts' span a second before the session's end
// (its conversion plays the session from the start, on a thread of its own), from the click
// to the button's return, and the longest hold of the event loop meanwhile.

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "MotionSession.h"
#include "app/widgets/FramePacer.h"
#include "recording/ReplayPort.h"
#include "support/FormProbe.h"
#include "support/Pty.h"
#include "support/ScriptedDialogs.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

// The longest gap between turns of the event loop, seen by a timer that asks for 1 ms.
class TLoopWatch {
public:
    TLoopWatch() {
        Tick.setInterval(1);
        Tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&Tick, &QTimer::timeout,
                         [this] { Longest = std::max(Longest, Since.restart()); });
    }
    void Start() {
        Longest = 0;
        Since.start();
        Tick.start();
    }
    qint64 Stop() {
        Tick.stop();
        return std::max(Longest, Since.elapsed());
    }

private:
    QTimer Tick;
    QElapsedTimer Since;
    qint64 Longest = 0;
};

bool Settled(TFormProbe& f) {
    return !static_cast<TReplayPort*>(f.ComPort)->Player().IsCatchingUp() &&
           (f.ComPort->HasEnded() || (f.Supervisor.RoverDetected() && f.ComPort->IsOpen() &&
                                      f.ComPort->BytesAvailable() == 0));
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3600;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hour.session"));
    QElapsedTimer watch;
    watch.start();
    WriteMotionSession(path, seconds);
    const qint64 writeMs = watch.elapsed();
    const qint64 bytes = QFileInfo(path).size();

    TScriptedDialogs dialogs;
    TFormOptions options;
    options.ReplayFile = path;
    options.Dialogs = &dialogs;
    TLoopWatch loop;
    watch.restart();
    TDorvikInterfaceForm form(options);
    form.show();
    TFormProbe f(form);
    loop.Start();  // the index reads on while the window works; its making is not counted
    WaitUntil([&] { return f.Replay->IndexReady(); }, 600s);
    const qint64 indexMs = watch.elapsed();
    const qint64 indexHoldMs = loop.Stop();
    TReplayPort& replay = *static_cast<TReplayPort*>(f.ComPort);
    replay.Player().Pause();

    std::printf(
        "session_s=%d session_bytes=%lld write_ms=%lld index_ms=%lld "
        "index_hold_ms=%lld index_bytes=%zu markers=%zu",
        seconds, static_cast<long long>(bytes), static_cast<long long>(writeMs),
        static_cast<long long>(indexMs), static_cast<long long>(indexHoldMs),
        sizeof(TSessionIndex) + f.Replay->Index().Markers.size() * sizeof(TSessionMarker),
        f.Replay->Index().Markers.size());
    TFramePacer* pacer = TFramePacer::Of(&form);
    // Forward moves play on from where the replay is; moves back play the session again from
    // its start.
    const struct {
        const char* Name;
        int Percent;
    } moves[] = {{"seek10", 10}, {"seek50", 50}, {"seek90", 90},
                 {"back50", 50}, {"back10", 10}, {"back90", 90}};
    for (const auto& move : moves) {
        bool painted = false;
        const auto seen = QObject::connect(pacer, &TFramePacer::FrameDue, [&] { painted = true; });
        watch.restart();
        loop.Start();
        if (std::string_view(move.Name) == "back90") {
            f.Replay->SeekTo(microseconds(int64_t(seconds) * 10'000 * 95));
            WaitUntil([&] { return Settled(f); }, 600s);
            watch.restart();
            loop.Start();
        }
        f.Replay->SeekTo(microseconds(int64_t(seconds) * 10'000 * move.Percent));
        WaitUntil([&] { return Settled(f); }, 600s);
        painted = false;
        pacer->RequestFrame();
        WaitUntil([&] { return painted; }, 60s);
        const qint64 seekMs = watch.elapsed();
        const qint64 holdMs = loop.Stop();
        QObject::disconnect(seen);
        std::printf(" %s_ms=%lld %s_hold_ms=%lld", move.Name, static_cast<long long>(seekMs),
                    move.Name, static_cast<long long>(holdMs));
    }
    // A step back at 90 %: the session played again up to the sample before.
    watch.restart();
    loop.Start();
    f.Replay->StepBackBtnClick();
    WaitUntil([&] { return Settled(f); }, 600s);
    std::printf(" stepback90_ms=%lld stepback90_hold_ms=%lld",
                static_cast<long long>(watch.elapsed()), static_cast<long long>(loop.Stop()));
    replay.Player().SetSpeed(20);
    replay.Player().Resume();
    const qint64 before = replay.Player().RxEvents();
    watch.restart();
    loop.Start();
    QEventLoop wait;
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    wait.exec();
    const qint64 holdMs = loop.Stop();
    const double played = double(replay.Player().RxEvents() - before) / 2 / (watch.elapsed() / 1e3);
    std::printf(" play20x_samples_per_s=%.0f play20x_hold_ms=%lld", played,
                static_cast<long long>(holdMs));
    replay.Player().Pause();
    f.Replay->SeekTo(f.Replay->Index().Duration - 1s);
    WaitUntil([&] { return Settled(f); }, 600s);
    dialogs.SaveAnswer = dir.filePath(QStringLiteral("view.csv"));
    watch.restart();
    loop.Start();
    f.Replay->ExportCsvBtnClick();
    WaitUntil([&] { return f.Replay->ExportCsvBtn->isEnabled(); }, 600s);
    const qint64 exportMs = watch.elapsed();
    const qint64 exportHoldMs = loop.Stop();
    std::printf(" export_ms=%lld export_hold_ms=%lld export_bytes=%lld export_errors=%zu\n",
                static_cast<long long>(exportMs), static_cast<long long>(exportHoldMs),
                static_cast<long long>(QFileInfo(dialogs.SaveAnswer).size()),
                dialogs.Messages.size());
    return 0;
}
