// The rover model alone, sending through a packet link over a port in memory: what each reply
// and telemetry packet makes it say and keep, the bytes of its commands, and the coefficients
// it stores, uploads and reads back.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "link/MemoryPort.h"
#include "protocol/PacketLink.h"
#include "rover/RoverModel.h"
#include "sim/RoverFirmware.h"
#include "support/DrivenLinkClock.h"
#include "support/PacketBytes.h"
#include "support/ReceiverCases.h"
#include "support/RoverSignals.h"

namespace {

using Packets = std::vector<Packet>;
using D = TCoefficientDialog;

// StoreCoefficients returns its message as text and the tests compare it for equality, so a
// changed word or line break in these constants, or in the model's messages, fails the coefficient
// cases.
const std::string PhaseMessage =
    "The phase shift has either:\n- an incorrect format, or\n- is out of range (-180 to +180).";
const std::string ZeroR0Message = "The r0 coefficient is zero.";

// The motor packet at the starting pulse width, motors on and off.
const Packet MotorsOnPacket = P(0x12, 3, 0, 2);
// The last two bytes are the pulse width, low byte first: 0 + 2 * 256 = 512. The off packet
// carries the width as well, so a test that sets another width has to build its own packet, as the
// 640 case of RoverCommands does.
const Packet MotorsOffPacket = P(0x12, 0, 0, 2);

// The model with its link on a port in memory.
struct TRoverOnMemory {
    // The link is given a pointer to a member of this same object, so Port has to be declared
    // above Link: members are destroyed in reverse order, and the port then outlives the link that
    // points at it.
    TRoverOnMemory() { Link.SetPort(&Port); }

    // Every packet written since the last call.
    Packets Sent() { return PacketsOf(Port.TakeWritten()); }

    // Everything the model keeps, as one comparable text.
    QString State() {
        // The text is made of the coefficients, the four motion values, both channels, the pulse
        // width and the synchronous mode. The motors and auto mode are read through MotorsOn and
        // AutoMode where a test is about them. Floating-point values are written with Qt's default
        // six significant digits, so a smaller difference in a phase does not show.
        QStringList parts;
        for (int i = 0; i < CoefficientCount; ++i) {
            parts << QString::number(Rover.Coefficient(i));
        }
        for (auto q : {TMotionQuantity::RefVelocity, TMotionQuantity::Velocity,
                       TMotionQuantity::RefPosition, TMotionQuantity::Position}) {
            parts << QString::number(Rover.LastValue(q));
        }
        for (int channel : {1, 2}) {
            const TReceiverChannel& c = Rover.Channel(channel);
            parts << QString("%1,%2,%3,%4,%5")
                         .arg(c.InPhase)
                         .arg(c.Quadrature)
                         .arg(c.Amplitude)
                         .arg(c.Phase)
                         .arg(c.Frequency);
        }
        parts << QString::number(Rover.PulseWidth())
              << (Rover.SynchronousMode() ? "sync" : "async");
        // The separators keep neighbouring values apart: without them 1 followed by 12 and 11
        // followed by 2 would both read 112, and a change could go unnoticed.
        return parts.join('|');
    }

    // Gives every coefficient a value of its own, 100 + its table index, as read back.
    void ReadBackDistinctValues() {
        // The values go in through the reply handler, so they are neither checked as typed text
        // nor sent. The number goes into the low byte with a high byte of 0, which works because
        // it stays small: the last coefficient of R2, index 18, gets 118.
        for (int i = 0; i < CoefficientCount; ++i) {
            const TCoefficientRow& row = CoefficientTable[size_t(i)];
            Rover.HandleRoverReply(P(row.Command, row.ReadNumber, 100 + i, 0));
        }
        // The read-backs have announced themselves by now. Dropping those signals here lets a test
        // compare Seen.Take() with just what its own step caused.
        Seen.Take();
    }

    // The order of the members matters, since they are constructed from top to bottom: Link takes
    // Clock, Rover takes Link and a function reading Detected, and Seen takes Rover. Moving one
    // above what it is built from would hand it an object that does not exist yet.
    TDrivenLinkClock Clock;
    TMemoryPort Port;
    TPacketLink Link{Clock};
    bool Detected = false;  // whether the rover has answered, as the model is told
    // The function reads Detected at the moment it is called, so a test may change the flag after
    // construction. It holds the address of this object, and a copied or moved fixture would go on
    // asking the old one.
    TRoverModel Rover{Link, [this] { return Detected; }};
    TRoverSignals Seen{Rover};
};

}  // namespace

// ---- Replies ----

TEST(RoverReplies, EachReplySaysWhatItMeansAndSendsNothing) {
    struct Case {
        const char* Says;
        Packet Reply;
        QStringList Signals;  // empty: the reply changes nothing at all
        std::function<void(TRoverModel&)> Then = nullptr;  // null: the state stays
        // Needed by the case that ends the streaming: the other cases start asynchronous, and
        // there a model that ignored the packet would pass as well.
        bool SynchronousBefore = false;
    };
    // Returns a check for the Then field. The expected value is captured by copy because the check
    // runs long after this call has returned.
    const auto synchronous = [](bool expected) {
        return [expected](TRoverModel& r) { EXPECT_EQ(r.SynchronousMode(), expected); };
    };
    // Two-byte numbers come low byte first and are signed: 0x18, 0xFC is 0xFC18 = 64536, less
    // 65536 gives -1000. The acknowledge bit is 0x80 on the command, so 0x89 is handled as 0x09
    // and 0xC3 as 0x43. Values beyond a list are still passed on, while a motor state or packet
    // mode of no known kind is dropped without a signal.
    const Case cases[] = {
        {"version 1.4", P(0x09, 'v', 1, 4), {"version 1.4"}},
        {"version 2.10 keeps both numbers whole", P(0x09, 'v', 2, 10), {"version 2.10"}},
        {"rover number 5", P(0x09, 'z', 5, 0), {"rover 5"}},
        {"rover number 13 beyond the list is passed as it is", P(0x09, 'z', 13, 0), {"rover 13"}},
        {"rover number 255", P(0x09, 'z', 255, 0), {"rover 255"}},
        {"auto mode 1 is on", P(0x09, 'a', 1, 0), {"auto 1"}},
        {"auto mode 2 is off", P(0x09, 'a', 2, 0), {"auto 0"}},
        {"auto mode 0 is off", P(0x09, 'a', 0, 0), {"auto 0"}},
        {"control mode 2", P(0x09, 'c', 2, 0), {"control 2"}},
        {"control mode 7 beyond the list", P(0x09, 'c', 7, 0), {"control 7"}},
        {"semester 4", P(0x09, 'm', 4, 0), {"semester 4"}},
        {"semester 5 beyond the list", P(0x09, 'm', 5, 0), {"semester 5"}},
        {"motor state 0 is off", P(0x12, 4, 0, 0), {"motors 0"}},
        {"motor state 5 is no state", P(0x12, 4, 5, 0), {}},
        {"a pulse-width command is no motor report", P(0x12, 3, 0, 2), {}},
        {"packet mode 1 synchronous switches the model to streaming",
         P(0x0A, 1, 1, 0),
         {"packet mode 1 1"},
         synchronous(true)},
        {"packet mode 1 asynchronous ends the streaming",
         P(0x0A, 1, 0, 0),
         {"packet mode 1 0"},
         synchronous(false),
         true},
        {"packet mode answer 2 leaves the model's mode", P(0x0A, 2, 1, 0), {"packet mode 2 1"}},
        {"packet mode 2 of neither kind", P(0x0A, 1, 2, 0), {}},
        {"packet mode with parameter 3", P(0x0A, 3, 1, 0), {}},
        {"converter mode 7 of channel 0 is normal", P(0x31, 0, 7, 0), {"converter 2"}},
        {"converter mode 6 of channel 0 is calibrate", P(0x31, 0, 6, 0), {"converter 1"}},
        {"converter mode of channel 1", P(0x31, 1, 0, 0), {}},
        {"receiver mode 3", P(0x40, 1, 3, 0), {"receiver mode 3"}},
        {"receiver mode 6 beyond the list", P(0x40, 1, 6, 0), {"receiver mode 6"}},
        {"a receiver-mode command is no report", P(0x40, 2, 3, 0), {}},
        {"frequency 1 as a signed number",
         P(0x43, 11, 0x18, 0xFC),
         {"frequency 1 -1000"},
         [](TRoverModel& r) { EXPECT_EQ(r.Channel(1).Frequency, -1000); }},
        {"frequency 2 as a signed number",
         P(0x43, 12, 0xE8, 0x03),
         {"frequency 2 1000"},
         [](TRoverModel& r) { EXPECT_EQ(r.Channel(2).Frequency, 1000); }},
        {"a coefficient read-back",
         P(0x20, 0x0B, 0x34, 0x12),
         {"coefficient 0 4660"},
         [](TRoverModel& r) { EXPECT_EQ(r.Coefficient(0), 4660); }},
        {"the acknowledge bit on a special reply", P(0x89, 'z', 5, 0), {"rover 5"}},
        {"the acknowledge bit on a packet mode",
         P(0x8A, 1, 1, 0),
         {"packet mode 1 1"},
         synchronous(true)},
        {"the acknowledge bit on a frequency",
         P(0xC3, 11, 125, 0),
         {"frequency 1 125"},
         [](TRoverModel& r) { EXPECT_EQ(r.Channel(1).Frequency, 125); }},
        {"an unknown letter", P(0x09, 'x', 1, 0), {}},
        {"an unknown command", P(0x55, 1, 2, 3), {}},
        {"receiver telemetry is no reply", P(0x43, 1, 5, 5), {}},
        {"velocity telemetry is no reply", P(0x10, 4, 1, 0), {}},
        {"position telemetry is no reply", P(0x11, 1, 5, 0), {}},
        {"the greeting's echo", P(0x04, 0, 0, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        TRoverOnMemory r;
        // The mode is set before the state is noted, so it does not count as a change made by the
        // reply. Nothing is emptied afterwards: the checks below also rely on this call sending no
        // packet and leaving no recorded signal.
        r.Rover.SetSynchronousMode(c.SynchronousBefore);
        const QString before = r.State();

        r.Rover.HandleRoverReply(c.Reply);

        EXPECT_EQ(r.Seen.Take(), c.Signals);
        EXPECT_EQ(r.Sent(), Packets{});
        // A case with its own check is not compared with the earlier state, as its reply is meant
        // to change it. The signals and the empty port are checked either way.
        if (c.Then) {
            c.Then(r.Rover);
        } else {
            EXPECT_EQ(r.State(), before);
        }
    }
}

// A motor report of the rover's own that changes the motors is echoed with the reported state,
// as a click on the motors' box would send it; one leaving them as they were sends nothing.
TEST(MotorReports, OneOfTheRoversOwnThatChangesTheMotorsIsEchoedAndOneThatDoesNotSendsNothing) {
    // States 1, 2 and 3 all count as running and 0 as stopped. A report is echoed when that
    // differs from the model's switch: state 3 on stopped motors sends the on packet, on running
    // motors nothing. State 5 is above the range and leaves even running motors as they are.
    const struct {
        const char* Says;
        bool MotorsBefore;
        Packet Report;
        Packets Sends;
    } cases[] = {
        {"state 1 on stopped motors", false, P(0x12, 4, 1, 0), {MotorsOnPacket}},
        {"state 2 on stopped motors", false, P(0x12, 4, 2, 0), {MotorsOnPacket}},
        {"state 3 on stopped motors", false, P(0x12, 4, 3, 0), {MotorsOnPacket}},
        {"the acknowledge bit on a motor report", false, P(0x92, 4, 3, 0), {MotorsOnPacket}},
        {"state 0 on running motors", true, P(0x12, 4, 0, 0), {MotorsOffPacket}},
        {"state 3 on running motors", true, P(0x12, 4, 3, 0), {}},
        {"state 0 on stopped motors", false, P(0x12, 4, 0, 0), {}},
        {"state 5 is no state", true, P(0x12, 4, 5, 0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Says);
        TRoverOnMemory r;
        // Switching a new model on sends a motor packet, whose report the model then waits for.
        // Without the wait that follows, the case's report would be taken for that answer and not
        // for one of the rover's own.
        r.Rover.SetMotors(c.MotorsBefore);
        r.Clock.WaitForEvents(2000);  // the switch's own report is no longer awaited
        // Drops the packet sent by the switch above, so that what is compared below is the echo
        // alone.
        r.Sent();
        r.Rover.HandleRoverReply(c.Report);
        EXPECT_EQ(r.Sent(), c.Sends);
        // For state 5 this is false and the motors must be as they were before; for states 0 to 3
        // the report decides, so 2 means on and 0 means off.
        const bool stated = c.Report.Parameter2 <= 3;
        EXPECT_EQ(r.Rover.MotorsOn(), stated ? c.Report.Parameter2 != 0 : c.MotorsBefore);
    }
}

// The simulated rover behind the model: every packet the model sent reaches the rover, and the
// rover's answers come back only when delivered, so that several can be in flight at once.
struct TRoverWithSimulation : TRoverOnMemory {
    // Sets the rover's side alone. The model's switch starts off whatever is passed here, so a
    // test that wants both to agree must also call SetMotors and let the exchange run. Options is
    // static because it is called while this object is still being constructed.
    explicit TRoverWithSimulation(bool motorsOn) : Firmware(Options(motorsOn)) {}

    static TRoverSimOptions Options(bool motorsOn) {
        TRoverSimOptions options;
        options.MotorsOn = motorsOn;
        return options;
    }

    // Hands what the model sent to the rover; returns how many packets that was.
    size_t Transmit() {
        // Sent() empties the port, so a packet reaches the rover once however often this is
        // called.
        const Packets sent = Sent();
        for (const Packet& p : sent) {
            Firmware.Receive(p);
        }
        // The answers are added behind those already waiting, which keeps them in the order the
        // rover gave them. They stay here until RunUntilQuiet delivers them, and that gap is what
        // lets an operator's switch cross an older report.
        for (const Packet& p : Firmware.TakeOutput()) {
            InFlight.push_back(p);
        }
        return sent.size();
    }

    // Delivers the answers in flight and lets the exchange run until neither side has anything
    // more to say, for at most `rounds` rounds; returns the packets the model sent meanwhile.
    size_t RunUntilQuiet(int rounds = 100) {
        size_t sent = Transmit();
        // The limit ends an exchange in which the two sides keep echoing each other. In that case
        // InFlight is still filled on return, so a test can tell quiet from cut off by checking
        // that it is empty.
        for (int i = 0; i < rounds && !InFlight.empty(); ++i) {
            // Takes the whole batch and leaves InFlight empty, so the answers to this round's
            // echoes are collected for the next round. Without emptying it, the loop would deliver
            // the same answers again and again.
            const Packets arriving = std::exchange(InFlight, {});
            for (const Packet& p : arriving) {
                Rover.HandleRoverReply(p);
            }
            sent += Transmit();
        }
        return sent;
    }

    // Asks the rover for its motor state and takes the answer straight away.
    bool RoverMotorsOn() {
        // The question goes to the simulated rover directly, past the model, and its answer is not
        // put in flight, so asking does not disturb what the model awaits. It does throw away
        // packets the model has written but not yet transmitted, so call it once the exchange is
        // over. No answer at all counts as motors off.
        Sent();
        Firmware.Receive(P(0x12, 9, 0, 0));
        const Packets answer = Firmware.TakeOutput();
        return !answer.empty() && answer.back().Parameter2 != 0;
    }

    TRoverFirmware Firmware;
    // The rover's answers the model has not seen yet, oldest first.
    Packets InFlight;
};

// Guards the operator's switch undone by a report older than it: the rover's reports of its
// state (the greeting's, "Get values"', a Stop's before a Start) still on their way when the
// operator switched the motors flipped them, and the flip was echoed. Each report that comes
// while a later motor packet's is still to come now changes nothing; the last one decides.
TEST(MotorReports, AReportOlderThanTheOperatorsSwitchSendsNothingBackAndLeavesTheSwitchAsItIs) {
    using TAct = std::function<void(TRoverWithSimulation&)>;
    const TAct greet = [](TRoverWithSimulation& r) { r.Rover.SendStartup(); };
    // Goes out through the link and not through a method of the model, unlike the other acts.
    const TAct getValues = [](TRoverWithSimulation& r) { r.Link.SendPacket(0x09, 'g', 'i', 0x0A); };
    const TAct start = [](TRoverWithSimulation& r) { r.Rover.StartMotors(); };
    const TAct stop = [](TRoverWithSimulation& r) { r.Rover.StopMotors(); };
    // In the case that greets, stops and starts from stopped motors, Stop sends one off packet
    // because the switch is already off, and Start sends two on packets because it changes the
    // switch. The greeting's report and those of the earlier motor packets must pass without
    // effect, and a single "motors 1" may remain.
    const struct {
        const char* Says;
        bool MotorsBefore;
        std::vector<TAct> Acts;  // all sent before the rover's first answer comes
        bool MotorsAfter;
    } cases[] = {
        {"the greeting's off crossing a Start", false, {greet, start}, true},
        {"the greeting's on crossing a Stop", true, {greet, stop}, false},
        {"the off of Get values crossing a Start", false, {getValues, start}, true},
        {"the greeting's off crossing a Stop of the same state and a Start",
         false,
         {greet, stop, start},
         true},
        {"the greeting's on crossing a Start of the same state and a Stop",
         true,
         {greet, start, stop},
         false},
        {"the reports of a Stop crossing a Start", true, {stop, start}, true},
        {"the reports of a Start crossing a Stop", false, {start, stop}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Says);
        TRoverWithSimulation r(c.MotorsBefore);
        // Brings the model's switch in line with the rover. Running the exchange to its end
        // afterwards matters: a report still awaited from this setup would otherwise mix with
        // those of the acts.
        r.Rover.SetMotors(c.MotorsBefore);
        r.RunUntilQuiet();
        for (const TAct& act : c.Acts) {
            act(r);
        }
        // All acts are carried out by the rover here, in order, while its answers wait. The model
        // has therefore finished switching before it hears the first report, which is the crossing
        // under test.
        r.Transmit();
        r.Seen.Take();
        QStringList switched;
        // Connected after the acts, so the operator's own switching is not recorded. An entry in
        // this list can come only from a report that flipped the motors, even if a later one
        // flipped them back and the final state looks right.
        QObject::connect(&r.Rover, &TRoverModel::MotorsChanged, [&switched](bool on) {
            switched << QString("switched %1").arg(on ? 1 : 0);
        });

        // A count of 0 covers both halves: nothing was left to transmit, and none of the delivered
        // reports was echoed.
        EXPECT_EQ(r.RunUntilQuiet(), 0u) << "nothing goes back";
        EXPECT_TRUE(r.InFlight.empty());
        EXPECT_EQ(switched, QStringList{}) << "the operator's switch holds throughout";
        EXPECT_EQ(r.Seen.Take().filter("motors"),
                  QStringList{QString("motors %1").arg(c.MotorsAfter ? 1 : 0)})
            << "only the last report is the rover's state now";
        EXPECT_EQ(r.Rover.MotorsOn(), c.MotorsAfter);
        // The rover is asked last, because the question empties the port. Comparing both sides
        // with the same value shows that model and rover agree, not merely that each is settled.
        EXPECT_EQ(r.RoverMotorsOn(), c.MotorsAfter);
    }
}

// Start on stopped motors sends two packets. The off report that comes first is therefore outdated
// and must not undo the switch. Once the awaited reports are in, the same off report is the
// rover's own: it turns the motors off and is echoed.
TEST(MotorReports, AnAwaitedReportIsForgottenAfterASecondAndAReportOfTheRoversOwnIsEchoedAgain) {
    TRoverOnMemory r;
    r.Rover.StartMotors();
    r.Sent();
    r.Rover.HandleRoverReply(P(0x12, 4, 0, 0));
    r.Rover.HandleRoverReply(P(0x12, 4, 3, 0));
    EXPECT_EQ(r.Sent(), Packets{}) << "both older than the second Start packet";
    r.Rover.HandleRoverReply(P(0x12, 4, 3, 0));
    r.Rover.HandleRoverReply(P(0x12, 4, 0, 0));
    EXPECT_EQ(r.Sent(), Packets{MotorsOffPacket}) << "after the last answer, the rover's own";
    // The echo just sent is a motor packet too, so its report is awaited in turn. Going just past
    // a second lets that wait lapse; the on report that follows then counts as the rover's own and
    // is echoed with the on packet.
    r.Clock.WaitForEvents(1001);
    r.Rover.HandleRoverReply(P(0x12, 4, 3, 0));
    EXPECT_EQ(r.Sent(), Packets{MotorsOnPacket}) << "the echo's report came too late";
    EXPECT_TRUE(r.Rover.MotorsOn());
}

// ---- Telemetry ----

TEST(MotionTelemetry, EachSampleIsKeptAndSaidAndOtherPacketsAreNotTelemetry) {
    // Quantity and Value are read only when Signals is filled, so the rows for packets that are no
    // telemetry leave them at their defaults.
    struct Case {
        Packet Sample;
        QStringList Signals;  // empty: not telemetry, nothing kept
        TMotionQuantity Quantity = TMotionQuantity::RefVelocity;
        int16_t Value = 0;
    };
    // The command chooses velocity or position and the first parameter the reference or the plain
    // quantity. The position rows test both ends of the signed range: 0xFF, 0x7F is 0x7FFF =
    // 32767, and 0x00, 0x80 is 0x8000 = -32768. Unlike the reply handler, this one takes no
    // command with the acknowledge bit set.
    const Case cases[] = {
        {P(0x10, 0, 0x18, 0xFC),
         {"sample ref velocity -1000"},
         TMotionQuantity::RefVelocity,
         -1000},
        {P(0x10, 1, 0x18, 0xFC), {"sample velocity -1000"}, TMotionQuantity::Velocity, -1000},
        {P(0x11, 0, 0xFF, 0x7F),
         {"sample ref position 32767"},
         TMotionQuantity::RefPosition,
         32767},
        {P(0x11, 1, 0x00, 0x80), {"sample position -32768"}, TMotionQuantity::Position, -32768},
        {P(0x90, 1, 5, 0), {}},  // the acknowledge bit makes it something else
        {P(0x91, 1, 5, 0), {}},
        {P(0x10, 2, 5, 0), {}},  // no third channel
        {P(0x11, 2, 5, 0), {}},
        {P(0x43, 1, 5, 0), {}},
        {P(0x12, 4, 3, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Sample));
        TRoverOnMemory r;
        const QString before = r.State();
        r.Rover.HandleMotionTelemetry(c.Sample);
        EXPECT_EQ(r.Seen.Take(), c.Signals);
        if (c.Signals.isEmpty()) {
            EXPECT_EQ(r.State(), before);
        } else {
            EXPECT_EQ(r.Rover.LastValue(c.Quantity), c.Value);
        }
        EXPECT_EQ(r.Sent(), Packets{});
    }
}

TEST(ReceiverTelemetry, AChannelPacketKeepsItsComponentsAmplitudeAndQuarterTurnedPhase) {
    for (const TReceiverCase& c : ReceiverCases) {
        SCOPED_TRACE(QString("%1: %2,%3").arg(c.Channel).arg(c.I).arg(c.Q).toStdString());
        TRoverOnMemory r;
        r.Rover.HandleReceiverTelemetry(P(0x43, c.Channel, c.I, c.Q));
        const TReceiverChannel& channel = r.Rover.Channel(c.Channel);
        // The packet carries the components as plain bytes and the model keeps them signed: a byte
        // of 0xFF stands for -1.
        EXPECT_EQ(channel.InPhase, int8_t(c.I));
        EXPECT_EQ(channel.Quadrature, int8_t(c.Q));
        EXPECT_EQ(channel.Amplitude, c.Amplitude);
        // No frequency has been reported here, so it is 0 and the correction raw - (0 - HalfPi)
        // leaves raw + HalfPi. The next test covers the part that depends on the frequency.
        EXPECT_DOUBLE_EQ(channel.Phase, c.RawPhase + HalfPi);
        // 3 - Channel names the other one of the two: 1 gives 2, and 2 gives 1.
        EXPECT_EQ(r.Rover.Channel(3 - c.Channel).Amplitude, 0) << "the other channel";
        EXPECT_EQ(r.Seen.Take(),
                  (QStringList{QString("channel %1").arg(c.Channel), "receiver telemetry"}));
    }
}

TEST(ReceiverTelemetry, ThePhaseIsCorrectedWithTheFrequencyLastReported) {
    TRoverOnMemory r;
    // The frequencies must arrive before the samples that are corrected with them. They differ in
    // size and sign, so a channel using the other one's frequency fails: 0x38, 0xFF is 0xFF38 =
    // 65336, which is -200 as a signed number.
    r.Rover.HandleRoverReply(P(0x43, 11, 125, 0));
    r.Rover.HandleRoverReply(P(0x43, 12, 0x38, 0xFF));  // -200
    r.Rover.HandleReceiverTelemetry(P(0x43, 1, 3, 4));
    r.Rover.HandleReceiverTelemetry(P(0x43, 2, 3, 4));
    const double raw = std::atan2(4.0, 3.0);
    // For I = 3 and Q = 4 the raw phase is about 0.9273. With frequency 125 the product is about
    // 0.1257, the bracket about -1.4451 and the phase about 2.3724; with -200 the phase is about
    // 2.6992. The result is not wrapped to a range here.
    EXPECT_DOUBLE_EQ(r.Rover.Channel(1).Phase, raw - (125 * 12.566370614359172 * 0.00008 - HalfPi));
    EXPECT_DOUBLE_EQ(r.Rover.Channel(2).Phase,
                     raw - (-200 * 12.566370614359172 * 0.00008 - HalfPi));
}

TEST(ReceiverTelemetry, OtherPacketsChangeNoValueAndOnlyReceiverPacketsAreAnnounced) {
    const struct {
        Packet Sample;
        QStringList Signals;
    } cases[] = {
        {P(0x43, 5, 9, 9), {"receiver telemetry"}},
        {P(0x43, 0, 9, 9), {"receiver telemetry"}},
        {P(0x43, 11, 9, 9), {"receiver telemetry"}},  // frequencies belong to the reply handler
        {P(0xC3, 1, 9, 9), {}},
        {P(0x10, 1, 9, 9), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Sample));
        TRoverOnMemory r;
        // A first sample of 3 and 4 gives channel 1 an amplitude of 5, so a later packet that
        // overwrote or cleared it would show. On a new model, a channel reset to zero would look
        // untouched.
        r.Rover.HandleReceiverTelemetry(P(0x43, 1, 3, 4));
        r.Seen.Take();
        const QString before = r.State();
        r.Rover.HandleReceiverTelemetry(c.Sample);
        EXPECT_EQ(r.Seen.Take(), c.Signals);
        EXPECT_EQ(r.State(), before);
        EXPECT_EQ(r.Rover.Channel(1).Amplitude, 5);
        // The row with parameter 11 would give 0x0909 = 2313 if this handler took frequencies too.
        EXPECT_EQ(r.Rover.Channel(1).Frequency, 0);
    }
}

// ---- Commands ----

TEST(RoverCommands, EachCommandPutsItsPacketsOnTheWire) {
    struct Case {
        const char* Says;
        std::function<void(TRoverModel&)> Act;
        Packets Sends;
    };
    // Widths are split low byte first: 640 is 0x0280 and goes out as 0x80, 0x02. The synchronous
    // packet mode is written out with all five bytes, the last being the exclusive or of the
    // others: 0x8A ^ 0x02 ^ 0x01 ^ 0x00 = 0x89. Converter mode 1 is sent as 0 and mode 2 as 1,
    // once for each channel, and list entries outside these two send nothing.
    const Case cases[] = {
        {"startup", [](TRoverModel& r) { r.SendStartup(); }, {P(0x04, 0, 0, 0)}},
        {"control mode", [](TRoverModel& r) { r.SendControlMode(2); }, {P(0x09, 'c', 2, 0)}},
        {"rover number", [](TRoverModel& r) { r.SendRoverNumber(3); }, {P(0x09, 'z', 3, 0)}},
        {"semester", [](TRoverModel& r) { r.SendSemester(2); }, {P(0x09, 'm', 2, 0)}},
        {"auto mode on", [](TRoverModel& r) { r.SendAutoMode(true); }, {P(0x20, 'a', 1, 0)}},
        {"auto mode off", [](TRoverModel& r) { r.SendAutoMode(false); }, {P(0x20, 'a', 0, 0)}},
        {"motors on with the starting width 512",
         [](TRoverModel& r) { r.SendMotors(true); },
         {P(0x12, 3, 0x00, 0x02)}},
        {"motors off keep the width",
         [](TRoverModel& r) { r.SendMotors(false); },
         {P(0x12, 0, 0, 2)}},
        {"motors on at 1024",
         [](TRoverModel& r) {
             r.SetPulseWidth(1024);
             r.SendMotors(true);
         },
         {P(0x12, 3, 0x00, 0x04)}},
        {"motors off at 640",
         [](TRoverModel& r) {
             r.SetPulseWidth(640);
             r.SendMotors(false);
         },
         {P(0x12, 0, 0x80, 0x02)}},
        {"motors off at 0",
         [](TRoverModel& r) {
             r.SetPulseWidth(0);
             r.SendMotors(false);
         },
         {P(0x12, 0, 0, 0)}},
        {"converter calibrate sets both channels",
         [](TRoverModel& r) { r.SendConverterMode(1); },
         {P(0x31, 0, 0, 0), P(0x31, 1, 0, 0)}},
        {"converter normal sets both channels",
         [](TRoverModel& r) { r.SendConverterMode(2); },
         {P(0x31, 0, 1, 0), P(0x31, 1, 1, 0)}},
        {"the converter list's dots send nothing",
         [](TRoverModel& r) { r.SendConverterMode(0); },
         {}},
        {"no converter mode beyond the list", [](TRoverModel& r) { r.SendConverterMode(3); }, {}},
        {"receiver mode, then no message",
         [](TRoverModel& r) { r.SendReceiverMode(3); },
         {P(0x40, 2, 3, 0), P(0x41, 0, 0, 0)}},
        {"receiver mode 0 is sent too",
         [](TRoverModel& r) { r.SendReceiverMode(0); },
         {P(0x40, 2, 0, 0), P(0x41, 0, 0, 0)}},
        {"message", [](TRoverModel& r) { r.SendMessage(3); }, {P(0x41, 3, 0, 0)}},
        {"position reset", [](TRoverModel& r) { r.SendResetPosition(); }, {P(0x20, 'b', 0, 0)}},
        {"synchronous packet mode asks for an acknowledge",
         [](TRoverModel& r) { r.SendPacketMode(true); },
         {Packet{0x8A, 0x02, 0x01, 0x00, 0x89}}},
        {"asynchronous packet mode",
         [](TRoverModel& r) { r.SendPacketMode(false); },
         {P(0x8A, 2, 0, 0)}},
        {"G asks for b0, b1, a1",
         [](TRoverModel& r) { r.RequestCoefficients(D::G); },
         {P(0x20, 0x0B, 0, 0), P(0x20, 0x0C, 0, 0), P(0x20, 0x0D, 0, 0)}},
        {"H asks for d0, d1, c1",
         [](TRoverModel& r) { r.RequestCoefficients(D::H); },
         {P(0x20, 0x0E, 0, 0), P(0x20, 0x0F, 0, 0), P(0x20, 0x10, 0, 0)}},
        {"P asks for f0, f1, e1",
         [](TRoverModel& r) { r.RequestCoefficients(D::P); },
         {P(0x42, 0x90, 0, 0), P(0x42, 0x92, 0, 0), P(0x42, 0x94, 0, 0)}},
        {"L asks for h0, h1, g1",
         [](TRoverModel& r) { r.RequestCoefficients(D::L); },
         {P(0x42, 0x96, 0, 0), P(0x42, 0x98, 0, 0), P(0x42, 0x9A, 0, 0)}},
        {"the phase shift asks for phi",
         [](TRoverModel& r) { r.RequestCoefficients(D::Phi); },
         {P(0x42, 0x9C, 0, 0)}},
        {"R1 asks for r10, r11, r12",
         [](TRoverModel& r) { r.RequestCoefficients(D::R1); },
         {P(0x42, 0xA0, 0, 0), P(0x42, 0xA2, 0, 0), P(0x42, 0xA4, 0, 0)}},
        {"R2 asks for r20, r21, r22",
         [](TRoverModel& r) { r.RequestCoefficients(D::R2); },
         {P(0x42, 0xA6, 0, 0), P(0x42, 0xA8, 0, 0), P(0x42, 0xAA, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        TRoverOnMemory r;
        c.Act(r.Rover);
        EXPECT_EQ(r.Sent(), c.Sends);
        EXPECT_EQ(r.Seen.Take(), QStringList{}) << "a command says nothing of the rover";
    }
}

// ---- Coefficients ----

TEST(CoefficientStore, EveryPassingTextIsStoredAndTheLastFailingOneNamesTheFault) {
    struct Case {
        const char* Says;
        TCoefficientDialog Dialog;
        std::vector<std::string> Texts;
        std::string Error;
        std::vector<int16_t> Values;  // the dialog's coefficients after; 100 + index unchanged
    };
    // Each text is judged by itself. With "x", "5" and "1.5" the middle one is stored as 5, the
    // outer two keep 100 and 102, and the message names a1, the last to fail. Whole numbers are
    // cut to 16 bits, so 40000 becomes 40000 - 65536 = -25536, except that a phase shift must lie
    // within its range and an r0 must not be zero.
    const Case cases[] = {
        {"three good texts", D::G, {"100", "-2", "300"}, "", {100, -2, 300}},
        {"the low 16 bits are kept", D::G, {"65535", "40000", "-65536"}, "", {-1, -25536, 0}},
        {"a bad first and last text: the last one's message",
         D::G,
         {"x", "5", "1.5"},
         "The a1 coefficient has either:\n- an incorrect format, or\n- is too large.",
         {100, 5, 102}},
        {"H", D::H, {"1", "2", "-3"}, "", {1, 2, -3}},
        {"a phase shift out of range", D::Phi, {"181"}, PhaseMessage, {112}},
        {"a phase shift at its limit", D::Phi, {"-180"}, "", {-180}},
        {"a zero r0 fails while r1 and r2 are stored",
         D::R1,
         {"0", "7", "8"},
         ZeroR0Message,
         {113, 7, 8}},
        {"an empty r1",
         D::R2,
         {"2", "", "3"},
         "The r1 coefficient has either:\n- an incorrect format, or\n- is too large.",
         {2, 117, 3}},
        {"missing texts leave their coefficients", D::L, {"-9"}, "", {-9, 110, 111}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        TRoverOnMemory r;
        // Known values that differ let the case tell a coefficient left alone from one set to zero
        // or written to the wrong place: an untouched r1 of R2, index 17, still reads 117.
        r.ReadBackDistinctValues();
        EXPECT_EQ(r.Rover.StoreCoefficients(c.Dialog, c.Texts), c.Error);
        const TCoefficientRun run = CoefficientsOf(c.Dialog);
        std::vector<int16_t> values;
        for (int i = run.First; i < run.First + run.Count; ++i) {
            values.push_back(r.Rover.Coefficient(i));
        }
        EXPECT_EQ(values, c.Values);
        EXPECT_EQ(r.Sent(), Packets{}) << "storing sends nothing";
        EXPECT_EQ(r.Seen.Take(), QStringList{});
    }
}

TEST(CoefficientUpload, WritesTheDialogsCoefficientsThenSwitchesAutoModeOff) {
    const Packet autoOff = P(0x20, 'a', 0, 0);
    struct Case {
        TCoefficientDialog Dialog;
        std::vector<std::string> Texts;
        Packets Sends;
    };
    // Negative values go out in two's complement, low byte first: -2 is 0xFFFE and is sent as
    // 0xFE, 0xFF, and -180 is 0xFF4C, sent as 0x4C, 0xFF. 40000 is stored as a negative number,
    // yet its bytes are still those of 0x9C40.
    const Case cases[] = {
        {D::G,
         {"100", "-2", "300"},
         {P(0x20, 1, 0x64, 0), P(0x20, 2, 0xFE, 0xFF), P(0x20, 3, 0x2C, 0x01), autoOff}},
        {D::G,
         {"65535", "7", "0"},
         {P(0x20, 1, 0xFF, 0xFF), P(0x20, 2, 7, 0), P(0x20, 3, 0, 0), autoOff}},
        {D::H,
         {"1", "2", "-3"},
         {P(0x20, 4, 1, 0), P(0x20, 5, 2, 0), P(0x20, 6, 0xFD, 0xFF), autoOff}},
        {D::P,
         {"256", "0", "-256"},
         {P(0x42, 0x10, 0, 1), P(0x42, 0x12, 0, 0), P(0x42, 0x14, 0, 0xFF), autoOff}},
        {D::L,
         {"40000", "0", "0"},
         {P(0x42, 0x16, 0x40, 0x9C), P(0x42, 0x18, 0, 0), P(0x42, 0x1A, 0, 0), autoOff}},
        {D::Phi, {"180"}, {P(0x42, 0x1C, 0xB4, 0), autoOff}},
        {D::Phi, {"-180"}, {P(0x42, 0x1C, 0x4C, 0xFF), autoOff}},
        {D::R1,
         {"1", "0", "-1"},
         {P(0x42, 0x20, 1, 0), P(0x42, 0x22, 0, 0), P(0x42, 0x24, 0xFF, 0xFF), autoOff}},
        {D::R2,
         {"2", "0", "0"},
         {P(0x42, 0x26, 2, 0), P(0x42, 0x28, 0, 0), P(0x42, 0x2A, 0, 0), autoOff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Texts.front());
        TRoverOnMemory r;
        // Stops here if a text is refused, since the upload would then send older values and the
        // comparison of packets would say nothing about the cause.
        ASSERT_EQ(r.Rover.StoreCoefficients(c.Dialog, c.Texts), "");
        r.Rover.UploadCoefficients(c.Dialog);
        EXPECT_EQ(r.Sent(), c.Sends);
    }
}

// The auto-mode-off packet follows every dialog's writes; ending auto mode sends it once more
// when the operator had auto mode on and the rover has answered.
TEST(CoefficientUpload, EndsAutoModeAndSendsItsOffPacketTwiceWhenItWasOnForTheRover) {
    const Packet autoOff = P(0x20, 'a', 0, 0);
    const Packet phi = P(0x42, 0x1C, 0, 0);
    struct Case {
        const char* Says;
        bool AutoMode;
        bool Detected;
        std::function<void(TRoverModel&)> Act;
        Packets Sends;
    };
    const auto uploadPhi = [](TRoverModel& r) { r.UploadCoefficients(D::Phi); };
    const auto uploadAll = [](TRoverModel& r) { r.UploadAll({}); };
    Packets all;  // every dialog's writes of zeros, each followed by auto mode off
    for (TCoefficientDialog dialog : AllCoefficientDialogs) {
        const TCoefficientRun run = CoefficientsOf(dialog);
        for (int i = run.First; i < run.First + run.Count; ++i) {
            const TCoefficientRow& row = CoefficientTable[size_t(i)];
            all.push_back(P(row.Command, row.WriteNumber, 0, 0));
        }
        all.push_back(autoOff);
    }
    // For a whole set the additional packet comes once, after the last dialog, and not after each
    // one, although each dialog's writes already end with an off packet.
    Packets allTwice = all;
    allTwice.push_back(autoOff);
    const Case cases[] = {
        {"a dialog with auto mode on", true, true, uploadPhi, {phi, autoOff, autoOff}},
        {"a dialog with auto mode off", false, true, uploadPhi, {phi, autoOff}},
        {"a dialog before the rover answered", true, false, uploadPhi, {phi, autoOff}},
        {"a whole set with auto mode on: once more at its end", true, true, uploadAll, allTwice},
        {"a whole set with auto mode off", false, true, uploadAll, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        TRoverOnMemory r;
        // Has to precede SetAutoMode, which asks whether the rover has answered to decide whether
        // to send. The on packet it may send is then dropped, so that just the upload's packets
        // are compared.
        r.Detected = c.Detected;
        r.Rover.SetAutoMode(c.AutoMode);
        r.Sent();
        // Created after the setup, so turning auto mode on is not counted. The switch also goes
        // off, with one signal, when the rover has not answered yet; what is left out then is the
        // additional packet.
        QSignalSpy changed(&r.Rover, &TRoverModel::AutoModeChanged);
        c.Act(r.Rover);
        EXPECT_EQ(r.Sent(), c.Sends);
        EXPECT_FALSE(r.Rover.AutoMode());
        EXPECT_EQ(changed.count(), c.AutoMode ? 1 : 0) << "the box follows once, when it was on";
    }
}

TEST(RoverSwitches, AutoModeIsToldOnlyOnceTheRoverAnsweredAndTheMotorsAlways) {
    struct Case {
        const char* Says;
        bool MotorsOn;
        std::function<void(TRoverModel&)> Act;
        Packets Sends;
    };
    const auto stop = [](TRoverModel& r) { r.StopMotors(); };
    const auto start = [](TRoverModel& r) { r.StartMotors(); };
    // Start and Stop send their own packet in all cases, and one more when the motors' switch
    // changes with them. Detected stays false throughout, which shows that the motor packets do
    // not wait for the rover's first answer.
    const Case cases[] = {
        {"Stop with the motors running: off twice", true, stop, {MotorsOffPacket, MotorsOffPacket}},
        {"Stop with the motors off: off once", false, stop, {MotorsOffPacket}},
        {"Start with the motors off: on twice", false, start, {MotorsOnPacket, MotorsOnPacket}},
        {"Start with the motors running: on once", true, start, {MotorsOnPacket}},
        {"the motors' switch unchanged sends nothing",
         true,
         [](TRoverModel& r) { r.SetMotors(true); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        TRoverOnMemory r;
        r.Rover.SetMotors(c.MotorsOn);
        r.Sent();
        c.Act(r.Rover);
        EXPECT_EQ(r.Sent(), c.Sends);
    }

    TRoverOnMemory r;
    r.Rover.SetAutoMode(true);
    EXPECT_EQ(r.Sent(), Packets{}) << "not before the rover answered";
    EXPECT_TRUE(r.Rover.AutoMode());
    // The switch is already on by now, so setting it again is no change and sends nothing even
    // though the rover has answered. Only the change to off that follows reaches the wire.
    r.Detected = true;
    r.Rover.SetAutoMode(true);
    EXPECT_EQ(r.Sent(), Packets{}) << "no change, nothing to tell";
    r.Rover.SetAutoMode(false);
    EXPECT_EQ(r.Sent(), Packets{P(0x20, 'a', 0, 0)});
}

TEST(CoefficientUpload, APassingTextIsKeptForTheUploadWhenAnotherOneFails) {
    TRoverOnMemory r;
    // The third text fails, so a1 keeps the 0 of a new model and is uploaded as 0. The upload
    // sends what the model holds and does not depend on the last store having succeeded.
    EXPECT_NE(r.Rover.StoreCoefficients(D::G, {"5", "0", "bad"}), "");
    EXPECT_EQ(r.Rover.Coefficient(0), 5);
    r.Rover.UploadCoefficients(D::G);
    EXPECT_EQ(r.Sent(),
              (Packets{P(0x20, 1, 5, 0), P(0x20, 2, 0, 0), P(0x20, 3, 0, 0), P(0x20, 'a', 0, 0)}));
}

TEST(CoefficientReadBack, SetsTheCoefficientReadAndSaysSo) {
    const struct {
        Packet Reply;
        int Index;
        int16_t Value;
    } cases[] = {
        {P(0x20, 0x0B, 0x34, 0x12), 0, 4660},   {P(0x20, 0x0B, 0xFF, 0xFF), 0, -1},
        {P(0xA0, 0x0C, 0x00, 0x80), 1, -32768},  // acknowledge bit set: handled alike
        {P(0x42, 0x9C, 0x4C, 0xFF), 12, -180},  {P(0xC2, 0x90, 0x01, 0x00), 6, 1},
        {P(0x42, 0xA0, 0, 0), 13, 0},  // a zero r0 is taken from the rover
        {P(0x42, 0xAA, 0x02, 0x00), 18, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Reply));
        TRoverOnMemory r;
        // Without these values the row that reads back a zero r0 would prove nothing, as index 13
        // is already 0 in a new model; here it has to go from 113 to 0.
        r.ReadBackDistinctValues();
        r.Rover.HandleRoverReply(c.Reply);
        EXPECT_EQ(r.Rover.Coefficient(c.Index), c.Value);
        EXPECT_EQ(r.Seen.Take(),
                  QStringList{QString("coefficient %1 %2").arg(c.Index).arg(c.Value)});
    }
}

TEST(CoefficientReadBack, NumbersNoCoefficientIsReadWithChangeNothing) {
    // The numbers lie just beside the valid ones. With command 0x42, 0x91 falls between two read
    // numbers, 0x9E and 0xAC follow the last ones of their groups, and 0x10 is the number b0's
    // neighbour f0 is written with, not read with. With 0x20, the read numbers run from 0x0B to
    // 0x10, so 0x0A and 0x11 miss by one. 0x43 is another command altogether.
    for (const Packet& reply :
         {P(0x42, 0x9E, 1, 0), P(0x42, 0x91, 1, 0), P(0x42, 0xAC, 1, 0), P(0x42, 0x10, 1, 0),
          P(0x20, 0x0A, 1, 0), P(0x20, 0x11, 1, 0), P(0x43, 0x90, 1, 0)}) {
        SCOPED_TRACE(::testing::PrintToString(reply));
        TRoverOnMemory r;
        r.Rover.HandleRoverReply(reply);
        for (int i = 0; i < CoefficientCount; ++i) {
            EXPECT_EQ(r.Rover.Coefficient(i), 0) << CoefficientTable[size_t(i)].Mirror;
        }
        EXPECT_EQ(r.Seen.Take(), QStringList{});
    }
}

TEST(CoefficientReadBack, EveryCoefficientReadBackIsUploadedByItsOwnDialog) {
    TRoverOnMemory r;
    // Ties the two numbers of a table row together: a value read with the read number must go out
    // with the write number of the same coefficient. For b0 that is 0x0B in and 1 out, for f0 0x90
    // in and 0x10 out. As the values differ, two rows mixed up would show.
    r.ReadBackDistinctValues();
    for (TCoefficientDialog dialog : {D::G, D::H, D::P, D::L, D::Phi, D::R1, D::R2}) {
        const TCoefficientRun run = CoefficientsOf(dialog);
        Packets expected;
        for (int i = run.First; i < run.First + run.Count; ++i) {
            const TCoefficientRow& row = CoefficientTable[size_t(i)];
            expected.push_back(P(row.Command, row.WriteNumber, 100 + i, 0));
        }
        expected.push_back(P(0x20, 'a', 0, 0));
        // One model serves all seven dialogs in turn, so an upload that altered another dialog's
        // coefficients would fail a later round.
        r.Rover.UploadCoefficients(dialog);
        EXPECT_EQ(r.Sent(), expected) << run.First;
    }
}
