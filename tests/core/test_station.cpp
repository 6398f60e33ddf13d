// The ground station without a window: each window the link completes goes to the handlers of
// the page on show, and the greeted station takes what the rover sends next.

#include <gtest/gtest.h>

#include <QTimer>

#include "support/PacketBytes.h"
#include "support/StationOnMemory.h"

namespace {
constexpr TStationPage Control = TStationPage::Control;
constexpr TStationPage Comms = TStationPage::Comms;
constexpr TStationPage Packets = TStationPage::Packets;
constexpr TStationPage NoWindow = TStationPage::NoWindow;
constexpr TLinkStatus Good = TLinkStatus::Packet;
constexpr TLinkStatus Bad = TLinkStatus::BadChecksum;
}  // namespace

// Runs one table through the dispatcher, so a rule is proved by rows that differ in one thing. The
// velocity packet, for instance, gives a sample on Control, nothing on Comms and a log row on
// Packets.
TEST(StationDispatch, EachPageFeedsItsOwnHandlerThenEveryGoodPacketReachesTheReplyHandler) {
    struct Case {
        const char* Says;
        TStationPage Page;
        TLinkStatus Status;
        Packet Window;
        // What the handlers are to report, in call order. The whole list is compared, so an extra
        // or swapped call fails too, and an empty list means that no handler may speak.
        QStringList Said;
    };
    const Packet velocity = P(0x10, 1, 7, 0);
    const Packet channel = P(0x43, 1, 3, 4);
    const Packet frequency = P(0x43, 11, 125, 0);
    // Spelled out byte by byte to carry its own last byte. 0x76 is 'v', so the first four values
    // are those of the version reply that gives "version 1.4" when the status is good.
    const Packet badVersion{0x09, 0x76, 0x01, 0x04, 0x00};
    // The same first four values as velocity, so only the bad status can keep it from becoming a
    // sample.
    const Packet badVelocity{0x10, 0x01, 0x07, 0x00, 0x00};
    const Case cases[] = {
        {"motion telemetry on the Control page", Control, Good, velocity, {"sample velocity 7"}},
        {"motion telemetry on the Comms page", Comms, Good, velocity, {}},
        {"motion telemetry on the Packets page", Packets, Good, velocity, {"log row"}},
        {"motion telemetry without a window", NoWindow, Good, velocity, {"sample velocity 7"}},
        {"the acknowledge bit makes a velocity packet no telemetry",
         Control,
         Good,
         P(0x90, 1, 5, 0),
         {}},
        {"the acknowledge bit makes a position packet no telemetry",
         Control,
         Good,
         P(0x91, 1, 5, 0),
         {}},
        {"motion telemetry of a third channel", Control, Good, P(0x10, 2, 5, 0), {}},
        {"receiver telemetry on the Control page", Control, Good, channel, {}},
        {"receiver telemetry on the Comms page",
         Comms,
         Good,
         channel,
         {"channel 1", "receiver telemetry"}},
        {"a frequency on the Comms page: telemetry handler, then reply handler",
         Comms,
         Good,
         frequency,
         {"receiver telemetry", "frequency 1 125"}},
        {"a frequency on the Packets page: log, then reply handler",
         Packets,
         Good,
         frequency,
         {"log row", "frequency 1 125"}},
        {"a frequency on the Control page", Control, Good, frequency, {"frequency 1 125"}},
        {"a reply on the Control page", Control, Good, P(0x09, 'v', 1, 4), {"version 1.4"}},
        {"a reply without a window", NoWindow, Good, P(0x09, 'v', 1, 4), {"version 1.4"}},
        {"a bad checksum on the Control page", Control, Bad, badVersion, {}},
        {"a bad checksum on the Comms page", Comms, Bad, badVersion, {}},
        {"a bad checksum on the Packets page reaches only the log",
         Packets,
         Bad,
         badVersion,
         {"log row"}},
        {"a bad checksum without a window", NoWindow, Bad, badVersion, {}},
        {"a bad window that looks like telemetry", Control, Bad, badVelocity, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        // A new station for each case: reports or log rows left from an earlier one would break
        // the exact counts below.
        TStationOnMemory s;
        s.Dispatch(c.Window, c.Page, c.Status);
        EXPECT_EQ(s.Said.Take(), c.Said);
        if (c.Page == Packets) {
            // Row(0) needs a row to exist, so this must stop the test; the cases after it then do
            // not run.
            ASSERT_EQ(s.Station.Log.Count(), 1);
            EXPECT_EQ(s.Station.Log.Row(0).Status, c.Status);
            EXPECT_EQ(s.Station.Log.Row(0).Bytes, c.Window.Bytes());
        } else {
            EXPECT_EQ(s.Station.Log.Count(), 0);
        }
        // Dispatching alone sends nothing to the rover, whichever page or status is used.
        EXPECT_TRUE(s.Port->TakeWritten().isEmpty());
    }
}

TEST(StationDispatch, TheRoversVersionMarksItDetected) {
    TStationOnMemory s;
    // Another letter in the same kind of reply must leave the rover undetected. The same station
    // then gets 'v', so the letter makes the difference.
    s.Dispatch(P(0x09, 'z', 5, 0), Control);
    EXPECT_FALSE(s.Station.Supervisor.RoverDetected());
    s.Dispatch(P(0x09, 'v', 1, 4), Comms);
    EXPECT_TRUE(s.Station.Supervisor.RoverDetected());
}

TEST(StationLink, TheGreetingsAnswerIsLoggedNotDispatchedAndWhatFollowsGoesToThePageOnShow) {
    TStationOnMemory s;
    // The first tick opens the port; the greeting's answer is checked after the second.
    s.Station.Supervisor.ReceiveTimerTimer();
    ASSERT_TRUE(s.Station.Supervisor.PortOpen());
    // Scheduled before the tick that is to receive it. Both packets arrive in one piece, so the
    // station must take the answer and keep the frequency for later.
    s.Clock.After(5, [&] { s.Port->Feed(WireOf({P(0x09, 'v', 1, 4), P(0x43, 11, 125, 0)})); });
    s.Station.Supervisor.ReceiveTimerTimer();
    EXPECT_EQ(s.Port->TakeWritten(), WireOf({P(0x04, 0, 0, 0)}));
    EXPECT_TRUE(s.Station.Supervisor.RoverDetected());
    // No "version 1.4" here, although a dispatched version reply would report it.
    EXPECT_EQ(s.Said.Take(), QStringList{"log row"});
    ASSERT_EQ(s.Station.Log.Count(), 1);
    EXPECT_EQ(s.Station.Log.Row(0).Bytes, P(0x09, 'v', 1, 4).Bytes());
    EXPECT_TRUE(s.Station.Supervisor.ReceiveTimer()->isActive()) << "a packet still waits";

    // The frequency arrived before this change, yet goes to Comms: the page counts when a packet
    // is dispatched, not when it arrives.
    s.Station.Supervisor.SetActivePage(Comms);
    s.Station.Supervisor.ReceiveTimerTimer();
    EXPECT_EQ(s.Said.Take(), (QStringList{"receiver telemetry", "frequency 1 125"}));
    EXPECT_EQ(s.Station.Log.Count(), 1);
    EXPECT_FALSE(s.Station.Supervisor.ReceiveTimer()->isActive()) << "drained, it waits";
}

TEST(StationLink, ReleaseStopsTheLinkAndFreesThePort) {
    TStationOnMemory s;
    s.Station.Supervisor.ReceiveTimerTimer();
    // Without an open port to begin with, the closed port after Release would prove nothing.
    ASSERT_TRUE(s.Port->IsOpen());
    s.Station.Release();
    EXPECT_TRUE(s.Station.Supervisor.IsClosing());
    EXPECT_TRUE(s.Station.Link.IsReleased());
    EXPECT_FALSE(s.Port->IsOpen());
    // Release is final: the port must also refuse to open again.
    EXPECT_FALSE(s.Port->Open(QStringLiteral("/dev/rover"), 115200));
}
