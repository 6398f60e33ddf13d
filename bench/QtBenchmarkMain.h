#pragma once

// The main() of the micro benchmarks: the registered benchmarks run inside an offscreen Qt
// application, since they drive real widgets.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

// `release` lets go of what the benchmarks made (windows, rigs) while the application exists.
inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& release = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (release) {
        release();
    }
    return 0;
}
