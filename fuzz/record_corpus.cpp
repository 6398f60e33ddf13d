// Records the seed corpus of the packet fuzzer from the simulated rover: for each scenario the
// PC's packets go to the rover's line on a simulated clock, and what the line sends back
// (faults included where asked) becomes one input, after the window settings it is meant for.
// Deterministic: the same build writes the same files.
//
//   record_corpus DIRECTORY

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "protocol/Packet.h"
#include "sim/RoverLine.h"

namespace {

// Inputs stay small so that the fuzzer's default length limit keeps them whole.
constexpr size_t MaxStreamBytes = 4000;
constexpr TSimTime CommandGap = 10 * SimMillisecond;

struct TScenario {
    std::string Name;
    TFuzzSetup Setup;
    std::vector<Packet> Commands;  // sent one every CommandGap
    TSimTime After = 0;            // how long the line is recorded after the last command
    TRoverSimOptions Rover = {};
};

Packet P(int c, int p1, int p2, int p3) {
    return Packet::Make(c, p1, p2, p3);
}

std::vector<uint8_t> Record(const TScenario& scenario) {
    TRoverLine line(scenario.Rover);
    std::vector<uint8_t> stream;
    TSimTime now = 0;
    const auto take = [&] {
        line.Advance(now);
        for (const TLineByte& b : line.TakeDue(now)) {
            stream.push_back(b.Byte);
        }
    };
    const auto runUntil = [&](TSimTime end) {
        while (now < end && stream.size() < MaxStreamBytes) {
            now += SimMillisecond;
            take();
        }
    };
    for (const Packet& p : scenario.Commands) {
        const auto bytes = p.Bytes();
        line.Receive(bytes.data(), bytes.size(), now);
        runUntil(now + CommandGap);
    }
    runUntil(now + scenario.After);
    if (stream.size() > MaxStreamBytes) {
        stream.resize(MaxStreamBytes);
    }
    return stream;
}

TFuzzSetup Setup(int page, bool detected, bool synchronous) {
    TFuzzSetup s;
    s.Page = page;
    s.RoverDetected = detected;
    s.Synchronous = synchronous;
    return s;
}

std::vector<TScenario> Scenarios() {
    const Packet greeting = P(0x04, 0, 0, 0);
    const Packet acquire = P(0x8A, 2, 1, 0);
    const Packet stopAcquiring = P(0x8A, 2, 0, 0);
    const Packet motorsOn = P(0x12, 3, 0x00, 0x03);  // width 768
    std::vector<TScenario> list;

    list.push_back({"greeting-control", Setup(0, false, false), {greeting}});
    TFuzzSetup logged = Setup(2, false, false);
    logged.LogPackets = true;
    logged.DumpLog = true;
    list.push_back({"greeting-packet-log", logged, {greeting}});
    TFuzzSetup badGreeting = logged;
    badGreeting.RoverDetected = true;
    TRoverSimOptions badChecksum;
    badChecksum.BadGreetingChecksum = true;
    list.push_back({"greeting-bad-checksum", badGreeting, {greeting}, 0, badChecksum});

    TFuzzSetup roll = Setup(0, true, true);
    roll.Roll = true;
    list.push_back(
        {"sync-position-roll", roll, {greeting, motorsOn, acquire}, 300 * SimMillisecond});
    TFuzzSetup triggered = Setup(0, true, true);
    triggered.Grids = true;
    triggered.TimeScale = {0, 1, 2};
    triggered.ValueScale = 2;
    triggered.ControlMode = 2;
    list.push_back({"sync-velocity-triggered-grid",
                    triggered,
                    {greeting, P(0x09, 'c', 2, 0), motorsOn, acquire},
                    300 * SimMillisecond});
    TFuzzSetup manual = Setup(0, true, true);
    manual.ControlMode = 1;
    manual.ValueScale = 11;
    list.push_back({"sync-manual-start-stop",
                    manual,
                    {P(0x09, 'c', 1, 0), motorsOn, acquire, P(0x12, 3, 0xFF, 0x03), stopAcquiring,
                     P(0x12, 0, 0, 2)},
                    50 * SimMillisecond});

    list.push_back(
        {"async-motion-and-reset",
         Setup(0, true, false),
         {motorsOn, P(0x20, 'b', 0, 0), P(0x12, 0, 0, 2), P(0x0A, 1, 0, 0), P(0x0A, 2, 0, 0)}});

    std::vector<Packet> readBacks;
    for (int p1 = 11; p1 <= 16; ++p1) {
        readBacks.push_back(P(0x20, p1, 0, 0));
    }
    for (int reg = 0x90; reg <= 0xAA; reg += 2) {
        readBacks.push_back(P(0x42, reg, 0, 0));
    }
    readBacks.push_back(P(0x20, 1, 0x00, 0x80));  // b0 = -32768, read back
    readBacks.push_back(P(0x42, 0x20, 0, 0));     // r0 = 0, read back
    readBacks.push_back(P(0x20, 'a', 1, 0));      // auto mode
    list.push_back({"coefficient-read-backs", Setup(1, true, false), readBacks});

    for (int message : {1, 2, 3}) {
        TFuzzSetup comms = Setup(1, true, false);
        comms.CommsGraph = true;
        comms.Message = message;
        comms.TimeScale = {2, 2, message - 1};
        comms.Grids = message == 3;
        list.push_back(
            {"receiver-mode-" + std::to_string(message + 1) + "-message-" + std::to_string(message),
             comms,
             {P(0x40, 2, message + 1, 0), P(0x41, message, 0, 0), P(0x40, 1, 0, 0)},
             400 * SimMillisecond});
    }
    TFuzzSetup testMessage = Setup(1, true, true);
    testMessage.CommsGraph = true;
    list.push_back({"receiver-test-message-while-acquiring",
                    testMessage,
                    {P(0x40, 2, 1, 0), P(0x41, 1, 0, 0), acquire},
                    100 * SimMillisecond});

    TFuzzSetup catalogue = logged;
    catalogue.RoverDetected = true;
    list.push_back(
        {"catalogue-eeprom-converters",
         catalogue,
         {P(0x09, 'g', 'i', 0x0A), P(0x09, 'b', 'l', 0x0A), P(0x09, 'd', 'j', 0x0A),
          P(0x09, 'i', 'g', 0x0A), P(0x09, 's', '}', 0x0A), P(0x09, 'v', 'x', 0x0A),
          P(0x09, 'z', 't', 0x0A), P(0x09, 'c', 'm', 0x0A), P(0x09, 'm', 'c', 0x0A),
          P(0x09, 'z', 12, 0), P(0x09, 'm', 4, 0), P(0x31, 0, 0, 0), P(0x32, 0, 0, 0),
          P(0x32, 1, 0, 0), P(0x07, 0x10, 0x55, 0), P(0x08, 0x10, 0, 0), P(0x08, 0x11, 0, 0)}});

    TRoverSimOptions faulty;
    faulty.Seed = 7;
    faulty.CorruptRate = 0.02;
    faulty.InsertRate = 0.01;
    faulty.DropRate = 0.005;
    TFuzzSetup faultsLogged = logged;
    faultsLogged.RoverDetected = true;
    faultsLogged.Synchronous = true;
    list.push_back({"faults-sync-packet-log",
                    faultsLogged,
                    {greeting, motorsOn, acquire},
                    200 * SimMillisecond,
                    faulty});
    TFuzzSetup faultsControl = roll;
    faultsControl.TimeScale = {0, 0, 0};
    list.push_back({"faults-sync-control",
                    faultsControl,
                    {greeting, motorsOn, acquire},
                    300 * SimMillisecond,
                    faulty});
    TFuzzSetup faultsComms = Setup(1, true, false);
    faultsComms.CommsGraph = true;
    faultsComms.Message = 3;
    list.push_back({"faults-receiver",
                    faultsComms,
                    {P(0x40, 2, 3, 0), P(0x41, 3, 0, 0)},
                    300 * SimMillisecond,
                    faulty});
    return list;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_corpus DIRECTORY\n");
        return 2;
    }
    for (const TScenario& scenario : Scenarios()) {
        const std::string path = std::string(argv[1]) + "/" + scenario.Name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        const auto setup = scenario.Setup.Encode();
        const std::vector<uint8_t> stream = Record(scenario);
        file.write(reinterpret_cast<const char*>(setup.data()), setup.size());
        file.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
        if (!file) {
            std::fprintf(stderr, "record_corpus: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", scenario.Name.c_str(), setup.size() + stream.size());
    }
    return 0;
}
