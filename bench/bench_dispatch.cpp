// Costs of handling one received packet in the window: the reply handler alone, and the whole
// dispatch of motion telemetry on the Control page during an acquisition (the four value
// labels, both graphs and the acquisition memo).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <vector>

#include "QtBenchmarkMain.h"
#include "app/widgets/RadioGroup.h"
#include "protocol/Packet.h"
#include "support/WindowFixture.h"

namespace {

// The window shown offscreen, its link timer stopped: the benchmark hands it the packets.
struct TDispatchRig {
    TWindowUnderTest Window;

    TDispatchRig() {
        Window->ReceiveTimer->stop();
        Window->PageControl->show();
    }
};

// Made after the application object and released before it goes.
std::unique_ptr<TDispatchRig> TheRig;

TDispatchRig& Rig() {
    if (!TheRig) {
        TheRig = std::make_unique<TDispatchRig>();
    }
    return *TheRig;
}

// What the rover reports after a greeting: every kind of reply the handler shows.
const std::vector<Packet> StateReport = {
    Packet::Make(0x09, 'v', 1, 4),    Packet::Make(0x09, 'z', 1, 0),
    Packet::Make(0x09, 'c', 3, 0),    Packet::Make(0x09, 'm', 1, 0),
    Packet::Make(0x09, 'a', 0, 0),    Packet::Make(0x12, 4, 0, 0),
    Packet::Make(0x0A, 1, 0, 0),      Packet::Make(0x31, 0, 1, 0),
    Packet::Make(0x40, 1, 0, 0),      Packet::MakeValue(0x43, 11, 125),
    Packet::MakeValue(0x43, 12, 200),
};

// HandleRoverReply over the state report (argument 0) or over motion telemetry, which it
// passes by (argument 1).
void BM_HandleRoverReply(benchmark::State& state) {
    TFormProbe& form = *Rig().Window;
    form.Rover.SetSynchronousMode(false);
    const bool telemetry = state.range(0) != 0;
    const std::vector<Packet> packets =
        telemetry
            ? std::vector<Packet>{Packet::MakeValue(0x10, 0, 120), Packet::MakeValue(0x10, 1, 118),
                                  Packet::MakeValue(0x11, 0, 2000),
                                  Packet::MakeValue(0x11, 1, 1990)}
            : StateReport;
    size_t i = 0;
    for (auto _ : state) {
        form.Rover.HandleRoverReply(packets[i]);
        i = (i + 1) % packets.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandleRoverReply)->ArgName("telemetry")->Arg(0)->Arg(1);

// DispatchPacket of one sample's four packets (reference and actual velocity and position) on
// the Control page during an acquisition, both graphs in Roll (argument 1) or in Auto (0),
// then one pass of the event loop, which repaints what changed, as a link tick does.
void BM_DispatchTelemetry(benchmark::State& state) {
    TFormProbe& form = *Rig().Window;
    form.TriggerRadioGroup->SetItemIndex(int(state.range(0)));
    form.Rover.SetSynchronousMode(true);
    int sample = 0;
    for (auto _ : state) {
        // A triangle for the velocity and a square wave for the position, so that the
        // triggered display completes its captures.
        const int v = sample % 100 < 50 ? sample % 100 * 8 - 200 : 600 - sample % 100 * 8;
        const int x = sample % 250 < 125 ? 2000 : -2000;
        for (const Packet& p :
             {Packet::MakeValue(0x10, 0, int16_t(v)), Packet::MakeValue(0x10, 1, int16_t(v - 3)),
              Packet::MakeValue(0x11, 0, int16_t(x)), Packet::MakeValue(0x11, 1, int16_t(x / 2))}) {
            form.Receive(p, TStationPage::Control);
        }
        QCoreApplication::processEvents();
        ++sample;
    }
    form.Rover.SetSynchronousMode(false);
    state.SetItemsProcessed(4 * state.iterations());
}
BENCHMARK(BM_DispatchTelemetry)
    ->ArgName("roll")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { TheRig.reset(); });
}
