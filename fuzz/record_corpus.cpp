// Records the packet fuzzer's seed corpus: each scenario scripts a session as a fuzz program
// (FuzzProgram.h) and plays the rover's side of it with the simulated rover. The rover's line
// hears the packets the program makes the station send, and what it answers comes back in
// Feed operations where the station would receive it: inside the greeting's wait, or between
// ticks. Deterministic: the same build writes the same files.
//
//   record_corpus DIRECTORY

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FuzzProgramWriter.h"
#include "protocol/Packet.h"
#include "protocol/PacketText.h"
#include "rover/CoefficientTable.h"
#include "sim/RoverLine.h"

namespace {

// Inputs stay whole under the fuzzer's default length limit of 4096 bytes.
constexpr size_t MaxSeedBytes = 4000;
// Room left for what follows a stream in a scenario.
constexpr size_t StreamReserve = 300;
constexpr TSimTime Ms = SimMillisecond;

// A scripted session: the program, and the rover's line on a simulated clock that moves only
// when the script listens.
class TSession {
public:
    explicit TSession(const TRoverSimOptions& rover = {}) : Line(rover) {}

    TFuzzWriter Program;

    // The station sends this packet now, and the rover hears it.
    void Sends(int c, int p1, int p2, int p3) {
        const auto bytes = Packet::Make(c, p1, p2, p3).Bytes();
        Line.Receive(bytes.data(), bytes.size(), Now);
    }

    // What the rover sends during the next `duration`.
    std::vector<uint8_t> Listen(TSimTime duration) {
        std::vector<uint8_t> bytes;
        for (const TSimTime end = Now + duration; Now < end;) {
            Now += Ms;
            Line.Advance(Now);
            for (const TLineByte& b : Line.TakeDue(Now)) {
                bytes.push_back(b.Byte);
            }
        }
        return bytes;
    }

    // `duration` of the line: what arrives is fed in steps of `step`, each followed by a tick.
    void Stream(TSimTime duration, TSimTime step = 5 * Ms) {
        for (TSimTime t = 0; t < duration && Room(); t += step) {
            Program.Feed(Listen(step));
            Program.Tick();
        }
    }

    // Inside the greeting's wait: the rover hears the greeting, its first answers arrive, and
    // 3 ms pass, in which the wait reads the first window.
    void AnswerGreeting() {
        Sends(Code(PacketCommand::Startup), 0, 0, 0);
        Program.Feed(Listen(3 * Ms));
        Program.Clock(3);
    }

    // The search opens "fuzz0", the next tick greets, and the rover answers.
    void Connect() {
        Program.Tick();
        Program.Tick();
        AnswerGreeting();
        Stream(10 * Ms);
    }

    // A hand-made packet from the composer, which the rover hears.
    void Manual(int c, int p1, int p2, int p3) {
        Program.Manual(c, p1, p2, p3);
        Sends(c, p1, p2, p3);
    }

    // Catalogue entry k with these parameters, locked ones keeping their preset.
    void Catalogue(int k, int p1, int p2, int p3) {
        Program.Catalogue(k, p1, p2, p3);
        const TCatalogueEntry& entry = ::Catalogue()[size_t(k)];
        int p[3] = {p1, p2, p3};
        for (size_t i = 0; i < 3; ++i) {
            if (entry.Parameters[i].How == TCatalogueEntry::Preset::Locked) {
                p[i] = entry.Parameters[i].Value;
            }
        }
        Sends(entry.Command, p[0], p[1], p[2]);
    }

    void StartAcquisition() {
        Program.Acquisition(true);
        Sends(Code(PacketCommand::CommsMode) | RequestAckFlag, 2, 1, 0);
    }

    void StopAcquisition() {
        Program.Acquisition(false);
        Sends(Code(PacketCommand::CommsMode) | RequestAckFlag, 2, 0, 0);
    }

    void MotorsOn() { Manual(Code(PacketCommand::PwmSetPulseWidth), 3, 0x00, 0x03); }

    bool Room() const { return Program.Bytes().size() + StreamReserve < MaxSeedBytes; }

private:
    TRoverLine Line;
    TSimTime Now = 0;
};

TRoverSimOptions FaultyLine() {
    TRoverSimOptions faulty;
    faulty.Seed = 7;
    faulty.CorruptRate = 0.02;
    faulty.InsertRate = 0.01;
    faulty.DropRate = 0.005;
    return faulty;
}

void GreetingOnControlPage(TSession& s) {
    s.Connect();
    s.Stream(20 * Ms);
}

void GreetingInPacketLog(TSession& s) {
    s.Program.Page(2);
    s.Program.Log(TLogAction::On);
    s.Connect();
    s.Stream(20 * Ms);
    s.Program.Log(TLogAction::Dump);
}

// The first greeting goes unheard and its wait runs out across the clock's wrap; the second
// is answered.
void GreetingTimeoutAcrossClockWrap(TSession& s) {
    s.Program.Clock(200, true);
    s.Program.Tick();
    s.Program.Tick();
    s.Program.Clock(600);
    s.Program.Clock(600);
    s.Program.Tick();
    s.AnswerGreeting();
    s.Stream(20 * Ms);
}

void PositionRoll(TSession& s) {
    s.Connect();
    s.Program.Display(TDisplaySetting::Trigger, 1);
    s.MotorsOn();
    s.StartAcquisition();
    s.Stream(250 * Ms);
    s.Program.Render(1);
    s.Program.SaveMemo();
}

void VelocityTriggeredGrid(TSession& s) {
    s.Connect();
    s.Program.Display(TDisplaySetting::Trigger, 0);
    s.Program.Display(TDisplaySetting::VelocityGrid, 1);
    s.Program.Display(TDisplaySetting::PositionGrid, 0);
    s.Program.Display(TDisplaySetting::VelocityPoints, 0);
    s.Program.Display(TDisplaySetting::PositionPoints, 1);
    for (int trace = 0; trace < 4; ++trace) {
        s.Program.Display(TDisplaySetting(int(TDisplaySetting::FirstTraceScale) + trace), 2);
    }
    s.Manual(Code(PacketCommand::Special), 'c', 2, 0);
    s.MotorsOn();
    s.StartAcquisition();
    s.Stream(300 * Ms);
    s.Program.Render(0);
}

void ManualStartStop(TSession& s) {
    s.Connect();
    s.Manual(Code(PacketCommand::Special), 'c', 1, 0);
    s.MotorsOn();
    s.StartAcquisition();
    s.Stream(40 * Ms);
    s.Manual(Code(PacketCommand::PwmSetPulseWidth), 3, 0xFF, 0x03);
    s.Stream(20 * Ms);
    s.StopAcquisition();
    s.Stream(20 * Ms);
    s.Program.Rover(TRoverCommand::Motors, 0);
    s.Sends(Code(PacketCommand::PwmSetPulseWidth), 0, 0x00, 0x02);  // the default width, 512
    s.Stream(10 * Ms);
}

void AsynchronousMotionAndReset(TSession& s) {
    s.Connect();
    s.MotorsOn();
    s.Stream(10 * Ms);
    s.Program.Rover(TRoverCommand::ResetPosition);
    s.Sends(Code(PacketCommand::ControllerCoefficient), 'b', 0, 0);
    s.Stream(10 * Ms);
    s.Manual(Code(PacketCommand::CommsMode), 1, 0, 0);
    s.Manual(Code(PacketCommand::CommsMode), 2, 0, 0);
    s.Stream(20 * Ms);
}

void CoefficientReadBacks(TSession& s) {
    s.Connect();
    s.Program.Page(1);
    for (int dialog = 0; dialog < 7; ++dialog) {
        s.Program.Rover(TRoverCommand::ReadCoefficients, uint8_t(dialog));
        const TCoefficientRun run = CoefficientsOf(TCoefficientDialog(dialog));
        for (int i = run.First; i < run.First + run.Count; ++i) {
            s.Sends(CoefficientTable[size_t(i)].Command, CoefficientTable[size_t(i)].ReadNumber, 0,
                    0);
        }
        s.Stream(10 * Ms);
    }
}

// Good, bad and edge texts typed into every dialog and uploaded, then read back.
void CoefficientTextsUploaded(TSession& s) {
    s.Connect();
    const std::vector<std::vector<std::string_view>> texts = {
        {"1234", "-65536", "65535"},
        {" -7 ", "abc", "70000"},
        {"", "+5", "0x10"},
        {"32767", "-32768", "1.5"},
        {"180"},
        {"0", "1", "2"},
        {"65536", "-1", "\t42\t"},
    };
    for (int dialog = 0; dialog < 7; ++dialog) {
        s.Program.Coefficients(dialog, texts[size_t(dialog)], true);
        s.Program.Rover(TRoverCommand::ReadCoefficients, uint8_t(dialog));
        s.Stream(5 * Ms);
    }
    s.Program.Coefficients(4, {"-181"}, false);
    s.Program.Coefficients(5, {"-65536", "x"}, true);
}

void ReceiverMessage(TSession& s, int message) {
    s.Connect();
    s.Program.Page(1);
    s.Program.Display(TDisplaySetting::CommsGraph, 1);
    s.Program.Display(TDisplaySetting::Message, uint8_t(message));
    s.Program.Display(TDisplaySetting::CommsPoints, uint8_t(message - 1));
    s.Program.Display(TDisplaySetting::CommsGrid, message == 3);
    s.Manual(Code(PacketCommand::WaveMode), 2, message + 1, 0);
    s.Manual(Code(PacketCommand::WaveSendMessage), message, 0, 0);
    s.Manual(Code(PacketCommand::WaveMode), 1, 0, 0);
    s.Stream(300 * Ms, 10 * Ms);
    s.Program.Render(2);
}

void ReceiverTestMessageWhileAcquiring(TSession& s) {
    s.Connect();
    s.Program.Page(1);
    s.Program.Display(TDisplaySetting::CommsGraph, 1);
    s.Manual(Code(PacketCommand::WaveMode), 2, 1, 0);
    s.Manual(Code(PacketCommand::WaveSendMessage), 1, 0, 0);
    s.StartAcquisition();
    s.Stream(100 * Ms);
}

void CatalogueInPacketLog(TSession& s) {
    s.Program.Page(2);
    s.Program.Log(TLogAction::On);
    s.Connect();
    for (int k = 0; k < CatalogueSize; ++k) {
        s.Catalogue(k, 0x10, 0x55, 0x0A);
        s.Stream(5 * Ms);
    }
    s.Program.Log(TLogAction::Dump);
}

void FaultsInPacketLog(TSession& s) {
    s.Program.Page(2);
    s.Program.Log(TLogAction::On);
    s.Connect();
    s.MotorsOn();
    s.StartAcquisition();
    s.Stream(200 * Ms);
    s.Program.Log(TLogAction::Dump);
}

void FaultsOnControlPage(TSession& s) {
    s.Connect();
    s.Program.Display(TDisplaySetting::Trigger, 1);
    s.MotorsOn();
    s.StartAcquisition();
    s.Stream(300 * Ms);
}

void FaultsOnCommsPage(TSession& s) {
    s.Connect();
    s.Program.Page(1);
    s.Program.Display(TDisplaySetting::CommsGraph, 1);
    s.Program.Display(TDisplaySetting::Message, 3);
    s.Manual(Code(PacketCommand::WaveMode), 2, 3, 0);
    s.Manual(Code(PacketCommand::WaveSendMessage), 3, 0, 0);
    s.Stream(300 * Ms, 10 * Ms);
}

// The adapter is pulled mid-stream, is searched for in vain, and comes back under the other
// name.
void HangUpAndReopen(TSession& s) {
    s.Connect();
    s.MotorsOn();
    s.StartAcquisition();
    s.Stream(30 * Ms);
    s.Program.Port(TPortAction::UnplugBoth);
    s.Program.Port(TPortAction::HangUp);
    s.Program.Tick();
    s.Program.Tick();
    s.Listen(100 * Ms);  // sent to a closed port: lost
    s.Program.Port(TPortAction::PlugSecond);
    s.Program.Tick();
    s.Program.Tick();
    s.AnswerGreeting();
    s.Stream(50 * Ms);
}

// The far end stops taking bytes: packets pile up until the buffer overflows, then go out
// together when it takes them again.
void StalledPortOverflows(TSession& s) {
    s.Connect();
    s.Program.Port(TPortAction::Stall);
    for (int i = 0; i < 22; ++i) {
        s.Program.Manual(Code(PacketCommand::EepromGetByte), i, 0, 0);
    }
    s.Program.Port(TPortAction::Unstall);
    s.Program.WriteQueue();
    for (int i = 0; i < 20; ++i) {
        s.Sends(Code(PacketCommand::EepromGetByte), i, 0, 0);
    }
    s.Stream(30 * Ms);
}

void PageSwitchesMidStream(TSession& s) {
    s.Connect();
    s.Program.Log(TLogAction::On);
    s.Program.Display(TDisplaySetting::CommsGraph, 1);
    s.MotorsOn();
    s.Manual(Code(PacketCommand::WaveMode), 2, 5, 0);
    s.StartAcquisition();
    for (int i = 0; i < 40 && s.Room(); ++i) {
        s.Program.Page(i % 3);
        s.Program.Feed(s.Listen(5 * Ms));
        s.Program.Tick();
    }
    s.Program.Log(TLogAction::Dump);
}

// The operator acts while the greeting waits for its answer.
void OperatorDuringGreeting(TSession& s) {
    s.Program.Tick();
    s.Program.Tick();
    s.Sends(Code(PacketCommand::Startup), 0, 0, 0);
    s.Program.Page(2);
    s.Program.Log(TLogAction::On);
    s.Manual(Code(PacketCommand::Special), 'v', 'x', 0x0A);
    s.Program.TypeMemo("typed\nduring the wait");
    s.Program.Display(TDisplaySetting::VelocityPoints, 1);
    s.Program.Render(0);
    s.Program.Clock(2);
    s.Program.Feed(s.Listen(3 * Ms));
    s.Program.Clock(3);
    s.Stream(20 * Ms);
    s.Program.Log(TLogAction::Dump);
}

// The window closes while the greeting waits.
void ReleaseDuringGreeting(TSession& s) {
    s.Program.Tick();
    s.Program.Tick();
    s.Sends(Code(PacketCommand::Startup), 0, 0, 0);
    s.Program.Feed(s.Listen(1 * Ms));
    s.Program.Port(TPortAction::Release);
    s.Program.Clock(5);
    s.Program.Tick();
    s.Program.Manual(Code(PacketCommand::Startup), 0, 0, 0);
    s.Program.Feed(s.Listen(10 * Ms));
    s.Program.Tick();
}

// Byte by byte from the composer: a whole packet with its running checksum, then one left
// unfinished before a whole one.
void ComposerByteByByte(TSession& s) {
    s.Program.Page(2);
    s.Program.Log(TLogAction::On);
    s.Connect();
    const Packet query = Packet::Make(Code(PacketCommand::Special), 'v', 'x', 0x0A);
    for (uint8_t b : {query.Command, query.Parameter1, query.Parameter2, query.Parameter3}) {
        s.Program.OneByte(b);
    }
    s.Program.ChecksumByte();
    s.Sends(query.Command, query.Parameter1, query.Parameter2, query.Parameter3);
    s.Stream(10 * Ms);
    s.Program.OneByte(Code(PacketCommand::PwmSetPulseWidth));
    s.Program.OneByte(3);
    s.Manual(Code(PacketCommand::Special), 'z', 't', 0x0A);
    s.Stream(10 * Ms);
    s.Program.Log(TLogAction::Dump);
}

// More typed lines than the graph draws, then rolled on by telemetry.
void MemoTypedThenRolled(TSession& s) {
    s.Connect();
    s.Program.Display(TDisplaySetting::Trigger, 1);
    s.Program.Display(TDisplaySetting::PositionPoints, 2);
    std::string typed;
    for (int i = 0; i < 100; ++i) {
        typed += "a\n";
    }
    s.Program.TypeMemo(typed);
    s.MotorsOn();
    s.StartAcquisition();
    s.Stream(100 * Ms);
    s.Program.TypeMemo("x,1\r\ny,2\rz");
    s.Program.SaveMemo();
}

void RoverCommands(TSession& s) {
    s.Connect();
    const auto command = [&s](TRoverCommand c, uint8_t value, const Packet& sent) {
        s.Program.Rover(c, value);
        s.Sends(sent.Command, sent.Parameter1, sent.Parameter2, sent.Parameter3);
        s.Stream(5 * Ms);
    };
    const auto special = Code(PacketCommand::Special);
    command(TRoverCommand::ControlMode, 2, Packet::Make(special, 'c', 2, 0));
    command(TRoverCommand::RoverNumber, 5, Packet::Make(special, 'z', 5, 0));
    command(TRoverCommand::Semester, 3, Packet::Make(special, 'm', 3, 0));
    command(TRoverCommand::AutoMode, 1,
            Packet::Make(Code(PacketCommand::ControllerCoefficient), 'a', 1, 0));
    s.Program.Rover(TRoverCommand::PulseWidth, 200);  // 800
    command(TRoverCommand::Motors, 1,
            Packet::Make(Code(PacketCommand::PwmSetPulseWidth), 3, 800 & 0xFF, 800 >> 8));
    command(TRoverCommand::ConverterMode, 2,
            Packet::Make(Code(PacketCommand::AtdSetMode), 0, 1, 0));
    command(TRoverCommand::ReceiverMode, 5, Packet::Make(Code(PacketCommand::WaveMode), 2, 5, 0));
    command(TRoverCommand::Message, 3, Packet::Make(Code(PacketCommand::WaveSendMessage), 3, 0, 0));
    command(TRoverCommand::PacketMode, 1,
            Packet::Make(Code(PacketCommand::CommsMode) | RequestAckFlag, 2, 1, 0));
    command(TRoverCommand::PacketMode, 0,
            Packet::Make(Code(PacketCommand::CommsMode) | RequestAckFlag, 2, 0, 0));
}

struct TScenario {
    const char* Name;
    std::function<void(TSession&)> Script;
    TRoverSimOptions Rover = {};
};

std::vector<TScenario> Scenarios() {
    TRoverSimOptions badGreeting;
    badGreeting.BadGreetingChecksum = true;
    return {
        {"greeting-control", GreetingOnControlPage},
        {"greeting-packet-log", GreetingInPacketLog},
        {"greeting-bad-checksum", GreetingInPacketLog, badGreeting},
        {"greeting-timeout-across-clock-wrap", GreetingTimeoutAcrossClockWrap},
        {"sync-position-roll", PositionRoll},
        {"sync-velocity-triggered-grid", VelocityTriggeredGrid},
        {"sync-manual-start-stop", ManualStartStop},
        {"async-motion-and-reset", AsynchronousMotionAndReset},
        {"coefficient-read-backs", CoefficientReadBacks},
        {"coefficient-texts-uploaded", CoefficientTextsUploaded},
        {"receiver-mode-2-message-1", [](TSession& s) { ReceiverMessage(s, 1); }},
        {"receiver-mode-3-message-2", [](TSession& s) { ReceiverMessage(s, 2); }},
        {"receiver-mode-4-message-3", [](TSession& s) { ReceiverMessage(s, 3); }},
        {"receiver-test-message-while-acquiring", ReceiverTestMessageWhileAcquiring},
        {"catalogue-packet-log", CatalogueInPacketLog},
        {"faults-sync-packet-log", FaultsInPacketLog, FaultyLine()},
        {"faults-sync-control", FaultsOnControlPage, FaultyLine()},
        {"faults-receiver", FaultsOnCommsPage, FaultyLine()},
        {"hang-up-and-reopen", HangUpAndReopen},
        {"stalled-port-overflows", StalledPortOverflows},
        {"page-switches-mid-stream", PageSwitchesMidStream},
        {"operator-during-greeting", OperatorDuringGreeting},
        {"release-during-greeting", ReleaseDuringGreeting},
        {"composer-byte-by-byte", ComposerByteByByte},
        {"memo-typed-then-rolled", MemoTypedThenRolled},
        {"rover-commands", RoverCommands},
    };
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_corpus DIRECTORY\n");
        return 2;
    }
    for (const TScenario& scenario : Scenarios()) {
        TSession session(scenario.Rover);
        scenario.Script(session);
        const std::vector<uint8_t>& program = session.Program.Bytes();
        if (program.size() > MaxSeedBytes) {
            std::fprintf(stderr, "record_corpus: %s is %zu bytes, more than %zu\n", scenario.Name,
                         program.size(), MaxSeedBytes);
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/" + scenario.Name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(program.data()), std::streamsize(program.size()));
        if (!file) {
            std::fprintf(stderr, "record_corpus: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", scenario.Name, program.size());
    }
    return 0;
}
