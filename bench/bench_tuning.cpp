// What the motor fit and a prediction cost: the fit over ten runs of the simulated rover (the
// defaults and half the gain without rate feedback, five steps each), and one prediction of a
// set, which the coefficient dialogs make on every key the operator types. Targets: the fit
// at most 200 ms, a prediction at most 5 ms.

#include <benchmark/benchmark.h>

#include "QtBenchmarkMain.h"
#include "support/SimulatedRuns.h"
#include "tuning/MotorFit.h"
#include "tuning/StepPrediction.h"

namespace {

std::vector<TFitRun> TenRuns() {
    const TMotorOptions motor{9000, 0.08, 0.03, 0.045};
    std::vector<TFitRun> runs = SimulatedRuns(motor, SimulatedDefaults, 5);
    for (TFitRun& run : SimulatedRuns(motor, {96, 0, 0, 256, 0, 0}, 5)) {
        runs.push_back(std::move(run));
    }
    return runs;
}

void BM_FitTenRuns(benchmark::State& state) {
    const std::vector<TFitRun> runs = TenRuns();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FitMotorModel(SimulatedProfile(), runs));
    }
}
BENCHMARK(BM_FitTenRuns)->Unit(benchmark::kMillisecond);

void BM_PredictASet(benchmark::State& state) {
    const TMotorFit fit = FitMotorModel(SimulatedProfile(), TenRuns());
    if (!fit.Model) {
        state.SkipWithError(fit.Refusal.c_str());
        return;
    }
    const std::vector<double> reference = StepReference(fit.Model->Step);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PredictStep(SimulatedProfile(), fit.Model->Motor,
                                             {384, 0, 0, 6400, -6144, 0}, reference,
                                             fit.Model->Step.From));
    }
}
BENCHMARK(BM_PredictASet)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
