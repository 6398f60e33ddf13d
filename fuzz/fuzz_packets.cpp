// libFuzzer target: each input is a program (FuzzProgram.h) run on a fresh ground station core
// over a memory port: bytes through the real read path, the supervisor's ticks on a driven
// clock, hang-ups and stalls, page switches, the displays, the packet log, typed coefficient
// and memo texts and the composer; the framing is checked against a reference model.

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "StationRun.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Never destroyed: the fuzzer ends the process with exit(), when Qt's global state may
    // already be gone.
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TStationRun run({data, size});
    run.Run();
    return 0;
}
