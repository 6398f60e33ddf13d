// What recording costs the link: one read or write recorded in the session file and one
// telemetry row in the CSV, and how fast a session file is read back: as the conversion
// without a window reads it, as the replay's index reads an hour of it, and as a move in time
// delivers an hour of it. What publishing costs: one velocity sample (its two packets)
// through the rover model with and without the UDP publisher listening, to a loopback port. The
// recordings write to /dev/null, so that the figures are the work done on the link's thread
// (formatting, and the system call that takes each full buffer) and not the disk's. The line
// carries at most 11,520 bytes/s, about 2,300 packets/s.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <numbers>

#include "MotionSession.h"
#include "QtBenchmarkMain.h"
#include "link/LinkClock.h"
#include "protocol/PacketLink.h"
#include "recording/SessionIndex.h"
#include "recording/SessionPlayer.h"
#include "recording/SessionReader.h"
#include "recording/SessionWriter.h"
#include "recording/TelemetryCsv.h"
#include "recording/TelemetryPublisher.h"
#include "rover/RoverModel.h"

namespace {

// One recorded read of state.range(0) bytes, telemetry-like.
void BM_SessionRecord(benchmark::State& state) {
    TSessionWriter writer;
    QString reason;
    if (!writer.Open(QStringLiteral("/dev/null"), reason)) {
        state.SkipWithError(reason.toStdString().c_str());
        return;
    }
    QByteArray bytes(state.range(0), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(0x10 + i * 37);
    }
    for (auto _ : state) {
        writer.Record(TSessionDirection::Rx, bytes);
    }
    writer.Close();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionRecord)->ArgName("bytes")->Arg(5)->Arg(64)->Unit(benchmark::kNanosecond);

// One telemetry row with every value.
void BM_TelemetryCsvRow(benchmark::State& state) {
    TTelemetryCsvWriter writer;
    QString reason;
    if (!writer.Open(QStringLiteral("/dev/null"), reason)) {
        state.SkipWithError(reason.toStdString().c_str());
        return;
    }
    TTelemetryRow row;
    row.RefVelocity = 1200;
    row.Velocity = -1187;
    row.RefPosition = 30000;
    row.Position = 29876;
    row.Frequency1 = 1250;
    row.Amplitude1 = 97;
    row.Phase1 = 2.4980915447965089;
    row.Frequency2 = 2500;
    row.Amplitude2 = 181;
    row.Phase2 = -std::numbers::pi;
    for (auto _ : state) {
        row.Time = writer.Elapsed();
        writer.Write(row);
    }
    writer.Close();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TelemetryCsvRow)->Unit(benchmark::kNanosecond);

// One velocity sample, a reference and its actual value, handled by the rover model; with
// state.range(0) = 1 the publisher sends it as a datagram (the difference is publishing's cost).
void BM_PublishSample(benchmark::State& state) {
    TPacketLink link(SystemLinkClock());
    TRoverModel rover(link);
    TTelemetryPublisher publisher(rover);
    QUdpSocket listener;  // reads nothing: the kernel drops what its buffer cannot hold
    listener.bind(QHostAddress::LocalHost, 0);
    QString error;
    if (state.range(0) == 1 &&
        !publisher.Start(QStringLiteral("udp://127.0.0.1:%1").arg(listener.localPort()), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const Packet reference = Packet::MakeValue(0x10, 0, 1200);
    const Packet actual = Packet::MakeValue(0x10, 1, -1187);
    for (auto _ : state) {
        rover.HandleMotionTelemetry(reference);
        rover.HandleMotionTelemetry(actual);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["dropped"] = double(publisher.Dropped());
}
BENCHMARK(BM_PublishSample)->ArgName("publishing")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// Reading a session of 100,000 five-byte reads (3.1 MB) from the start to the end.
void BM_SessionRead(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the session");
            return;
        }
        file.write("# dorvik session 1\n");
        for (int i = 0; i < 100'000; ++i) {
            file.write(QByteArray::number(i * 0.000434, 'f', 6) + " rx 10 01 " +
                       QByteArray::number(i & 0xFF, 16).rightJustified(2, '0') + " 03 fb\n");
        }
    }
    const qint64 fileBytes = QFile(path).size();
    int64_t events = 0;
    for (auto _ : state) {
        TSessionReader reader;
        QString error;
        TSessionEvent event;
        if (!reader.Open(path, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        while (reader.Next(event, error) == TSessionReader::TStep::Event) {
            ++events;
        }
    }
    state.SetItemsProcessed(events);
    state.SetBytesProcessed(fileBytes * int64_t(state.iterations()));
}
BENCHMARK(BM_SessionRead)->Unit(benchmark::kMillisecond);

// An hour of motion telemetry as the simulated rover streams it (107 MB), written once.
const QString& HourSession() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("hour.session"));
        WriteMotionSession(file, 3600);
        return file;
    }();
    return path;
}

// The index of an hour's session, as the replay bar reads it on its own thread.
void BM_SessionIndexHour(benchmark::State& state) {
    const QString& path = HourSession();
    for (auto _ : state) {
        const TSessionIndex index = IndexSession(path);
        if (!index.Error.isEmpty()) {
            state.SkipWithError(index.Error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(index.RxEvents);
    }
    state.SetBytesProcessed(QFile(path).size() * int64_t(state.iterations()));
}
BENCHMARK(BM_SessionIndexHour)->Unit(benchmark::kMillisecond);

// A move from the start past the end of an hour's session: the player reads every line and
// delivers the reads as a move in time does, in 64 kB emissions, to a receiver that only counts
// them (the cost of the station taking them is left out). Each time, a move to before the first
// read starts it again at the top of the file.
void BM_SessionSeekHour(benchmark::State& state) {
    const QString& path = HourSession();
    TSessionPlayer player;
    QString error;
    if (!player.Open(path, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    int64_t delivered = 0;
    QObject::connect(&player, &TSessionPlayer::BytesArrived,
                     [&delivered](const QByteArray& bytes) { delivered += bytes.size(); });
    for (auto _ : state) {
        for (const std::chrono::microseconds to :
             {std::chrono::microseconds(-1), std::chrono::microseconds(std::chrono::hours(2))}) {
            player.Seek(to, error);
            while (player.IsCatchingUp()) {
                player.PlayDue();
            }
        }
    }
    state.SetBytesProcessed(QFile(path).size() * int64_t(state.iterations()));
    state.counters["delivered_bytes"] = double(delivered) / double(state.iterations());
}
BENCHMARK(BM_SessionSeekHour)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
