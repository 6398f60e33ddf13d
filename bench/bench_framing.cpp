// Framing throughput: bytes per second through ReceivePacket and the dispatch, with the
// "Received Packet" boxes updated once per frame, fed through a pseudo-terminal as the radio module
// feeds the port. The line delivers at most 11,520 bytes/s (115200 baud, 10 bits per byte); the
// counter "line_rates" says how many such lines one ground station could keep up with.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "QtBenchmarkMain.h"
#include "protocol/Packet.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"

namespace {

constexpr double LineRate = 11520.0;
constexpr int PacketsPerChunk = 200;  // 1000 bytes: well inside the pseudo-terminal's buffer

// The window on the Packets page, its port open on a pseudo-terminal that the benchmark feeds.
class TFramingRig {
public:
    static TFormOptions PacketsPageOptions() {
        TFormOptions options;
        options.ShowPacketsTab = true;
        return options;
    }

    TFramingRig() {
        Form->ReceiveTimer->stop();
        Form->PageControl->setCurrentIndex(2);
        Form->PageControl->show();
        if (!Form->ComPort->Open(Line.PortName(), 115200)) {
            std::fprintf(stderr, "cannot open %s\n", Line.SlaveName().c_str());
            std::abort();
        }
        // Telemetry-like traffic with bytes across the whole range.
        for (int i = 0; i < PacketsPerChunk; ++i) {
            const Packet p = Packet::MakeValue(i % 2 ? 0x10 : 0x43, i % 3, int16_t(i * 331));
            const auto bytes = p.Bytes();
            Chunk.insert(Chunk.end(), bytes.begin(), bytes.end());
        }
    }
    ~TFramingRig() { Form->FormClose(); }

    void Feed() { Line.Write(Chunk); }

    TPtyPeer Line;
    TWindowUnderTest Form{PacketsPageOptions()};
    std::vector<uint8_t> Chunk;
};

// Made after the application object and released before it goes.
std::unique_ptr<TFramingRig> TheRig;

TFramingRig& Rig() {
    if (!TheRig) {
        TheRig = std::make_unique<TFramingRig>();
    }
    return *TheRig;
}

void Report(benchmark::State& state, int64_t bytes) {
    state.SetBytesProcessed(bytes);
    state.counters["line_rates"] =
        benchmark::Counter(double(bytes) / LineRate, benchmark::Counter::kIsRate);
}

// The connected tick's path with the Packets page active: the link's WaitForPacket of 0 (one
// pass of the event loop, then ReceivePacket) and the station's DispatchPacket, until the
// chunk's packets are framed.
// Argument 0: the window is shown (so every pass repaints what changed) or hidden.
// Argument 1: "Receive Enable" is ticked, so every packet is appended to the growing log.
void BM_ReceivePacket(benchmark::State& state) {
    TFramingRig& rig = Rig();
    rig.Form.Form->setVisible(state.range(0) != 0);
    rig.Form->ReceiveEnableCheckBox->setChecked(state.range(1) != 0);
    int64_t bytes = 0;
    for (auto _ : state) {
        rig.Feed();
        int packets = 0;
        while (packets < PacketsPerChunk) {
            TPacketLink& link = rig.Form->Link;
            while (link.WaitForPacket(0)) {
                rig.Form->Station.DispatchPacket(link.Status(), link.Current(),
                                                 TStationPage::Packets);
                packets += link.Status() == TLinkStatus::Packet;
            }
        }
        bytes += int64_t(rig.Chunk.size());
    }
    state.counters["log_rows"] = double(rig.Form->PacketList->model()->rowCount());
    Report(state, bytes);
}
BENCHMARK(BM_ReceivePacket)
    ->ArgNames({"shown", "log"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One packet-log row and one pass of the event loop (the tick pumps events between packets),
// with the list already holding state.range(0) rows.
void BM_AppendLogRow(benchmark::State& state) {
    TFramingRig& rig = Rig();
    rig.Form.Form->setVisible(state.range(1) != 0);
    rig.Form->ReceiveEnableCheckBox->setChecked(true);
    rig.Form->PacketLog.ClearCommsBtnClick();
    const Packet row = Packet::Make(0x10, 1, 2, 3);
    for (int64_t i = 0; i < state.range(0); ++i) {
        rig.Form->Receive(row, TStationPage::Packets);
    }
    while (rig.Form->PacketList->model()->rowCount() < state.range(0)) {
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        rig.Form->Receive(row, TStationPage::Packets);
        QCoreApplication::processEvents();
    }
    state.counters["log_rows"] = double(rig.Form->PacketList->model()->rowCount());
    rig.Form->PacketLog.ClearCommsBtnClick();
}
BENCHMARK(BM_AppendLogRow)
    ->ArgNames({"rows", "shown"})
    ->Args({0, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({0, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { TheRig.reset(); });
}
