/*
 * Runs a fuzz program against a ground station built on a memory port and a driven clock, and
 * checks the station after each operation. Run() takes operations one by one through Step(), and a
 * wait inside a tick comes back through the clock into RunDuringWait(), which takes further
 * operations from the same reader. Signals from the station feed the receive and transmit traces
 * in the middle of a step, while CheckAfterStep() compares totals once the step is over. The
 * traces must hear of each byte in the order the port and link do, so the order of calls around
 * them matters.
 */
#include "StationRun.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "graph/GraphScaleRules.h"
#include "link/MemoryPort.h"
#include "protocol/PacketText.h"

namespace {

const QString FirstDevice = QStringLiteral("fuzz0");
const QString SecondDevice = QStringLiteral("fuzz1");
constexpr int TimeScaleEntries = 3;
constexpr int TraceScaleEntries = 16;
constexpr TCoefficientDialog Dialogs[] = {
    TCoefficientDialog::G,   TCoefficientDialog::H,  TCoefficientDialog::P, TCoefficientDialog::L,
    TCoefficientDialog::Phi, TCoefficientDialog::R1, TCoefficientDialog::R2};

// Wraps n into the table: 7 gives G again and 9 gives P. n must not be negative.
TCoefficientDialog DialogOf(int n) {
    return Dialogs[size_t(n) % std::size(Dialogs)];
}

// Lines as the memo keeps a typed text: split at line feeds, a final one closing the last
// line rather than starting an empty one.
int LinesOf(const QString& text) {
    // Without this test an empty text would count as one line, as it does not end in a line feed.
    if (text.isEmpty()) {
        return 0;
    }
    // "a\nb" has one feed and an open last line, so 2; "a\nb\n" has two feeds and nothing after
    // them, so also 2.
    return int(text.count(QLatin1Char('\n'))) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

// Every break in the program's text files is CR LF: no CR or LF stands alone.
bool EveryBreakIsCrLf(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // The index tests come before the neighbour is read, so a break at either end of the text
        // stays in bounds. "\n\r" fails at its first character, as no return precedes the feed.
        const bool lineFeedAfterReturn = text[i] == '\n' && i > 0 && text[i - 1] == '\r';
        const bool returnBeforeLineFeed =
            text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if ((text[i] == '\n' && !lineFeedAfterReturn) ||
            (text[i] == '\r' && !returnBeforeLineFeed)) {
            return false;
        }
    }
    return true;
}

// Every line ends in CR LF, and no CR or LF stands alone.
bool EveryLineEndsInCrLf(std::string_view text) {
    // "a" passes the break test alone but fails here, for its line is not closed. The log dump is
    // held to this stricter rule, the acquisition file to the looser one.
    return EveryBreakIsCrLf(text) && (text.empty() || text.ends_with("\r\n"));
}

}  // namespace

// Options() sets Device while the members are still being initialised, so Device has to be
// initialised before Station, or its own initialiser would run later and could overwrite the
// pointer.
TStationRun::TStationRun(std::span<const uint8_t> program) : Program(program), Station(Options()) {
    Device->SetDevices({FirstDevice});
    // A device is closed until the supervisor opens it.
    Device->SetOpen(false);
    TPacketLink& link = Station.Link;
    // Station is the context object of these connections, so they end with it and no lambda
    // outlives the station. Composer() reports its single bytes to Transmit itself, without this
    // signal.
    QObject::connect(&link, &TPacketLink::TxByteShown, &Station,
                     [this](int, uint8_t b) { Transmit.Offered(b); });
    QObject::connect(&link, &TPacketLink::Overflow, &Station, [this] { Transmit.Refused(); });
    // Connected after the station's own handlers, so these run once the window is handled.
    QObject::connect(&Station.Supervisor, &TLinkSupervisor::PacketReady, &Station,
                     [this](TStationPage page) {
                         FuzzCheck(page == Page, "a window goes to the active page");
                         WindowHandedOn();
                     });
    QObject::connect(&Station.Supervisor, &TLinkSupervisor::GreetingAnswered, &Station,
                     [this] { WindowHandedOn(); });
    QObject::connect(&Station.Log, &TPacketLog::RowAdded, &Station, [this] { CheckLogRow(); });
    // The hook and the connections are in place before Start(), so that no wait passes unfilled
    // and no signal goes unheard from the first tick on.
    Clock.DuringWait = [this](uint32_t milliseconds) { return RunDuringWait(milliseconds); };
    Station.Supervisor.Start();
}

// Device stays a plain pointer after ownership of the port moves into the options, so it is usable
// only as long as the port's new owner keeps the port.
TStationOptions TStationRun::Options() {
    auto port = std::make_unique<TMemoryPort>();
    Device = port.get();
    TStationOptions options;
    options.Ports = {FirstDevice, SecondDevice};
    options.Surfaces = {&Surfaces[0], &Surfaces[1], &Surfaces[2]};
    options.Clock = &Clock;
    options.Port = std::move(port);
    return options;
}

// Each round consumes at least the op byte, so the loop ends. A tick that waits may consume many
// operations inside one Step(), and the loop then carries on behind them.
void TStationRun::Run() {
    while (!Program.AtEnd()) {
        Step(false, 0);
        CheckAfterStep();
    }
}

// Called by the clock from within a tick. For a wait of 100 ms, a Clock operation of 30 gives 30
// and one of 500 gives 100; if the input ends first, 100 pass.
uint32_t TStationRun::RunDuringWait(uint32_t milliseconds) {
    FuzzCheck(!Waiting, "waits do not nest: ticks never overlap");
    Waiting = true;
    uint32_t passed = milliseconds;
    while (!Program.AtEnd()) {
        const std::optional<uint32_t> step = Step(true, milliseconds);
        CheckAfterStep();
        // This tests whether a value is present, not whether it is zero: a Clock operation of 0 ms
        // ends the wait with no time passed.
        if (step) {
            passed = *step;
            break;
        }
    }
    Waiting = false;
    return passed;
}

// Performs one operation, taking its operands from the program. A value comes back only during a
// wait, from the operations that let time pass; an empty result means the wait goes on.
std::optional<uint32_t> TStationRun::Step(bool waiting, uint32_t waitLeft) {
    const TFuzzOpByte op = TFuzzOpByte::Decode(Program.Byte());
    const int a = op.Argument;
    switch (op.Kind) {
        case TFuzzOp::Feed:
            // The length byte is read before the bytes themselves, being part of the argument. 0
            // feeds one byte and 255 feeds 256.
            Feed(Program.Bytes(size_t(Program.Byte()) + 1));
            break;
        case TFuzzOp::Tick:
            // Calling Tick() here would start a tick inside the one that is waiting, so the
            // operation just ends the wait.
            if (waiting) {
                return waitLeft;
            }
            Tick();
            break;
        case TFuzzOp::Clock: {
            const uint16_t d = Program.Word();
            // Clock.Now is left alone during a wait, because the clock adds the returned time
            // itself; adding it here too would count it twice. The argument bit has no effect
            // here.
            if (waiting) {
                return std::min<uint32_t>(d, waitLeft);
            }
            // Unsigned arithmetic gives the time before the wrap: for d = 5 the clock reads
            // 0xFFFFFFFB, and five more milliseconds bring it to 0.
            Clock.Now = (a & ClockBeforeWrap) != 0 ? 0u - d : Clock.Now + d;
            break;
        }
        case TFuzzOp::Port:
            PortAction(TPortAction(a % int(TPortAction::Count)));
            break;
        case TFuzzOp::Page:
            // Page changes first, so a window reported during the call would be compared with the
            // new page.
            Page = TStationPage(a % 3);
            Station.Supervisor.SetActivePage(Page);
            break;
        case TFuzzOp::Acquisition:
            if (a % 2 == 1) {
                Station.Acquisition.Start();
            } else {
                Station.Acquisition.Stop();
            }
            break;
        case TFuzzOp::Display:
            Display(TDisplaySetting(a % int(TDisplaySetting::Count)), Program.Byte());
            break;
        case TFuzzOp::Log:
            PacketLog(TLogAction(a % int(TLogAction::Count)));
            break;
        case TFuzzOp::Coefficients:
            Coefficients(a);
            break;
        case TFuzzOp::Composer:
            Composer(a);
            break;
        case TFuzzOp::Rover:
            RoverCommand(TRoverCommand(a % int(TRoverCommand::Count)), Program.Byte());
            break;
        case TFuzzOp::Memo:
            Memo(a);
            break;
        case TFuzzOp::Render:
            Surfaces[a % 3].Canvas();
            break;
        case TFuzzOp::Count:
            break;
    }
    return std::nullopt;
}

void TStationRun::Feed(std::span<const uint8_t> bytes) {
    // Earlier reads and drops are settled before new bytes join the queue. If a port dropped three
    // bytes, reopened and then got two, a late check would find 2 at the port against 5 in the
    // queue and fail.
    Receive.Reconcile(Station.Link, *Device);
    // The trace learns of the bytes before the port does, so a read set off by their arrival finds
    // them queued.
    Receive.Fed(bytes, Device->IsOpen());
    Device->Feed(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// One turn of the event loop: the tick that port activity queued, then the timer's, if it
// runs. Timers never fire by themselves, so the run depends on its input alone.
void TStationRun::Tick() {
    QCoreApplication::sendPostedEvents();
    // Asked only after the posted events have run, since a queued tick may have started or stopped
    // the timer.
    if (Station.Supervisor.ReceiveTimer()->isActive()) {
        Station.Supervisor.ReceiveTimerTimer();
    }
    CheckNotIdleWithBytesWaiting();
}

void TStationRun::PortAction(TPortAction action) {
    switch (action) {
        case TPortAction::HangUp:
            Device->Fail();
            break;
        case TPortAction::Stall:
        case TPortAction::Unstall:
            // The port and the transmit trace must change together, or the trace would judge
            // writes by the wrong state.
            Device->SetStalled(action == TPortAction::Stall);
            Transmit.SetStalled(action == TPortAction::Stall);
            break;
        case TPortAction::UnplugBoth:
            Device->SetDevices({});
            break;
        case TPortAction::PlugFirst:
            Device->SetDevices({FirstDevice});
            break;
        case TPortAction::PlugSecond:
            Device->SetDevices({SecondDevice});
            break;
        case TPortAction::PlugBoth:
            Device->SetDevices({FirstDevice, SecondDevice});
            break;
        case TPortAction::Release:
            // The program goes on after the release: later operations and checks still reach the
            // same station.
            Station.Release();
            break;
        case TPortAction::Count:
            break;
    }
}

void TStationRun::Display(TDisplaySetting setting, uint8_t value) {
    TAcquisition& acquisition = Station.Acquisition;
    // The order matches that of the point-count and trace-scale settings, which index this array
    // by arithmetic on the enumerators.
    TMyGraph* const graphs[3] = {&acquisition.VelocityGraph(), &acquisition.PositionGraph(),
                                 &acquisition.CommsGraph()};
    const bool on = (value & 1) != 0;
    switch (setting) {
        case TDisplaySetting::Trigger:
            acquisition.SetTrigger(on ? TAcquisition::TriggerRoll : TAcquisition::TriggerAuto);
            break;
        case TDisplaySetting::VelocityGrid:
            acquisition.SetVelocityGrid(on);
            break;
        case TDisplaySetting::PositionGrid:
            acquisition.SetPositionGrid(on);
            break;
        case TDisplaySetting::CommsGrid:
            acquisition.SetCommsGrid(on);
            break;
        case TDisplaySetting::CommsGraph:
            acquisition.SetCommsGraphOn(on);
            break;
        case TDisplaySetting::Message:
            acquisition.SetCommsMessage(value % 4);
            break;
        case TDisplaySetting::VelocityPoints:
        case TDisplaySetting::PositionPoints:
        case TDisplaySetting::CommsPoints: {
            const int graph = int(setting) - int(TDisplaySetting::VelocityPoints);
            // 0 to 2 pick from the time-scale list; 3 to 255 are taken as the count itself, which
            // reaches counts outside the list.
            graphs[graph]->SetPointCount(
                value < TimeScaleEntries ? PointCountForIndex(value, TimeScaleEntries) : value);
            TypedLines = 0;  // a new point count clears the memo
            break;
        }
        // The six trace scales have no enumerators of their own and land here. Setting 12 gives
        // trace 3, hence graph 1 (position) and its second trace.
        default: {
            const int trace = int(setting) - int(TDisplaySetting::FirstTraceScale);
            TMyGraph& graph = *graphs[trace / 2];
            const int scale = int(TraceScaleForIndex(value % TraceScaleEntries));
            if (trace % 2 == 0) {
                graph.SetTrace1Scale(scale);
            } else {
                graph.SetTrace2Scale(scale);
            }
            break;
        }
    }
}

void TStationRun::PacketLog(TLogAction action) {
    TPacketLog& log = Station.Log;
    switch (action) {
        case TLogAction::Off:
        case TLogAction::On:
            log.SetEnabled(action == TLogAction::On);
            break;
        case TLogAction::Dump: {
            const std::string dump = log.DumpText();
            FuzzCheck(EveryLineEndsInCrLf(dump), "every line of the dump ends in CR LF");
            // Each line was just shown to end in one CR LF, so counting line feeds counts lines.
            FuzzCheck(std::count(dump.begin(), dump.end(), '\n') == log.Count(),
                      "the dump has one line per logged window");
            for (int i = 0; i < log.Count(); ++i) {
                log.Row(i).Caption();  // the log view's "Raw" column, made as it is shown
            }
            break;
        }
        case TLogAction::Clear:
            log.Clear();
            break;
        case TLogAction::Count:
            break;
    }
}

void TStationRun::Coefficients(int argument) {
    // The mask strips the upload bit; the remaining 7 wraps to the first dialog.
    const TCoefficientDialog dialog = DialogOf(argument & 7);
    std::vector<std::string> texts(Program.Byte() % 4);
    for (std::string& text : texts) {
        // The length is used as it is, unlike in Feed, so an empty text can occur.
        const std::span<const uint8_t> typed = Program.Bytes(Program.Byte());
        text.assign(typed.begin(), typed.end());
    }
    Station.Rover.StoreCoefficients(dialog, texts);
    if ((argument & UploadAfterStore) != 0) {
        Station.Rover.UploadCoefficients(dialog);
    }
}

// As the Packets page's composer does it: catalogue packets and hand-made ones go through the
// link's own steps; byte by byte, the checksum step pushes the running checksum.
void TStationRun::Composer(int argument) {
    TPacketLink& link = Station.Link;
    const bool flag = (argument & ComposerFlag) != 0;
    const int ack = flag ? RequestAckFlag : 0;
    // The remainder keeps the low two bits and leaves the flag bit out: argument 6 is OneByte with
    // the flag set, which sends the running checksum.
    switch (TComposerAction(argument % int(TComposerAction::Count))) {
        case TComposerAction::Catalogue: {
            const TCatalogueEntry& entry = Catalogue()[Program.Byte() % CatalogueSize];
            int p[3] = {};
            for (int i = 0; i < 3; ++i) {
                // The byte is read even when a locked preset replaces it, so the operation takes
                // four operand bytes for any entry.
                p[i] = Program.Byte();
                if (entry.Parameters[size_t(i)].How == TCatalogueEntry::Preset::Locked) {
                    p[i] = entry.Parameters[size_t(i)].Value;
                }
            }
            link.SendPacket(entry.Command | ack, p[0], p[1], p[2]);
            break;
        }
        case TComposerAction::Manual: {
            const int command = Program.Byte() | ack;
            // p1 and p2 are read into locals because C++ does not fix the order in which arguments
            // are evaluated; with only one read left in the call, the bytes keep their program
            // order.
            const int p1 = Program.Byte();
            const int p2 = Program.Byte();
            link.BuildPacket(command, p1, p2, Program.Byte());
            link.WriteQueued();
            break;
        }
        case TComposerAction::OneByte: {
            // With the flag set no operand is read. The checksum is copied before the push, so
            // trace and link get the same value even if pushing changes it.
            const uint8_t b = flag ? link.Transmit().TxChecksum : Program.Byte();
            // The offer is recorded before the push, so an overflow signalled by the push refuses
            // a byte the trace already knows.
            Transmit.Offered(b);
            link.PushByte(b);
            link.WriteQueued();
            break;
        }
        case TComposerAction::Write:
            link.WriteQueued();
            break;
        case TComposerAction::Count:
            break;
    }
}

void TStationRun::RoverCommand(TRoverCommand command, uint8_t value) {
    TRoverModel& rover = Station.Rover;
    const bool on = (value & 1) != 0;
    switch (command) {
        case TRoverCommand::Startup:
            rover.SendStartup();
            break;
        case TRoverCommand::ControlMode:
            rover.SendControlMode(value);
            break;
        case TRoverCommand::RoverNumber:
            rover.SendRoverNumber(value);
            break;
        case TRoverCommand::Semester:
            rover.SendSemester(value);
            break;
        case TRoverCommand::AutoMode:
            rover.SendAutoMode(on);
            break;
        case TRoverCommand::Motors:
            rover.SendMotors(on);
            break;
        case TRoverCommand::PulseWidth:
            // Gives 0 to 1020 in steps of 4.
            rover.SetPulseWidth(4 * value);
            break;
        case TRoverCommand::ConverterMode:
            rover.SendConverterMode(value % 4);
            break;
        case TRoverCommand::ReceiverMode:
            rover.SendReceiverMode(value);
            break;
        case TRoverCommand::Message:
            rover.SendMessage(value);
            break;
        case TRoverCommand::ResetPosition:
            rover.SendResetPosition();
            break;
        case TRoverCommand::PacketMode:
            rover.SendPacketMode(on);
            break;
        case TRoverCommand::ReadCoefficients:
            // Any byte is valid, as DialogOf() wraps it: 255 asks for dialog 3, L.
            rover.RequestCoefficients(DialogOf(value));
            break;
        case TRoverCommand::Count:
            break;
    }
}

void TStationRun::Memo(int argument) {
    TAcquisition& acquisition = Station.Acquisition;
    // Saving takes no operand, so the byte after the op byte is already the next operation.
    if ((argument & MemoSave) != 0) {
        const QByteArray file = acquisition.CsvBytes();
        const QString text = acquisition.Memo().Text();
        FuzzCheck(EveryBreakIsCrLf(std::string_view(file.constData(), size_t(file.size()))),
                  "every break in the acquisition file is CR LF");
        // A last line typed without a break is saved as typed; every other line ends in CR LF.
        const bool endsInBreak =
            text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
        // An empty file passes here whatever the memo holds; the next check ties the two together.
        FuzzCheck(file.isEmpty() || file.endsWith("\r\n") == endsInBreak,
                  "the acquisition file ends in CR LF exactly when the memo ends in a break");
        FuzzCheck(file.isEmpty() == acquisition.Memo().Text().isEmpty(),
                  "the acquisition file is empty exactly when the memo is");
        return;
    }
    const std::span<const uint8_t> typed = Program.Bytes(Program.Byte());
    // Latin-1 turns each byte into one character, so any input is a valid text, and the explicit
    // size keeps zero bytes in it.
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(typed.data()), qsizetype(typed.size()));
    acquisition.Memo().SetText(text);
    // Raises the line limit that CheckAfterStep() applies to the memo.
    TypedLines = LinesOf(text);
}

void TStationRun::WindowHandedOn() {
    // The signal comes in the middle of a step, when the model may not yet have the window's last
    // bytes. Without this call the window would look as if it had never completed.
    Receive.Reconcile(Station.Link, *Device);
    Receive.HandedOn(Station.Link.Status(), Station.Link.Current());
}

void TStationRun::CheckLogRow() {
    // The model's window slides with each byte, so the comparison needs the row to be reported
    // before the link reads on.
    Receive.Reconcile(Station.Link, *Device);
    const TFramingModel& model = Receive.Model();
    const TPacketLogRow& row = Station.Log.Row(Station.Log.Count() - 1);
    FuzzCheck(row.Status == model.Last && row.Bytes == model.Window,
              "the packet log takes the window just completed, with its status");
}

void TStationRun::CheckAfterStep() {
    // Brings the model up to date first, since the hand-on check compares its count of completed
    // windows. This also runs between the operations inside a wait, while a tick is still under
    // way.
    Receive.Reconcile(Station.Link, *Device);
    Receive.CheckAllHandedOn();
    Transmit.Check(Station.Link, *Device);
    TAcquisition& acquisition = Station.Acquisition;
    const int drawn =
        std::max({acquisition.VelocityGraph().PointCount, acquisition.PositionGraph().PointCount,
                  acquisition.CommsGraph().PointCount});
    // With point counts of 50, 100 and 200 and 3 typed lines the limit is 200; with 255 typed
    // lines it is 255.
    FuzzCheck(acquisition.Memo().LineCount() <= std::max(drawn, TypedLines),
              "the memo holds no more lines than a graph draws or the operator typed");
}

// A connected link that leaves bytes waiting must have a tick coming, or they wait for ever.
void TStationRun::CheckNotIdleWithBytesWaiting() {
    const TLinkSupervisor& supervisor = Station.Supervisor;
    // Both the supervisor and the device are asked whether the port is open, as a hang-up acts on
    // the device directly. This is checked at the end of a tick rather than after each step,
    // because bytes just fed may still be waiting for a queued tick.
    if (!supervisor.IsClosing() && supervisor.PortOpen() && supervisor.RoverDetected() &&
        Device->IsOpen() && Device->BytesAvailable() > 0) {
        FuzzCheck(supervisor.ReceiveTimer()->isActive(),
                  "bytes waiting at a connected link's port have a tick coming");
    }
}
