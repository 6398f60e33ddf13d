// The packet link over a port in memory: framing of the incoming stream, the wait for a packet
// on a driven clock, the transmit queue on the wire, and the release.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "link/MemoryPort.h"
#include "protocol/PacketLink.h"
#include "support/DrivenLinkClock.h"
#include "support/PacketBytes.h"

namespace {

constexpr TLinkStatus Incomplete = TLinkStatus::Incomplete;
constexpr TLinkStatus Good = TLinkStatus::Packet;
constexpr TLinkStatus Bad = TLinkStatus::BadChecksum;

// A packet link talking through a port in memory, on a clock that starts at `start`.
struct TLinkOnMemory {
    explicit TLinkOnMemory(uint32_t start = 0) : Clock(start) {
        Link.SetPort(&Port);
        QObject::connect(&Link, &TPacketLink::WindowMoved,
                         [this](int bytesInPacket) { Moves.push_back(bytesInPacket); });
        QObject::connect(&Link, &TPacketLink::Overflow, [this] { ++Overflows; });
        // The queue's length is taken inside the signal, because afterwards the packet may already
        // be written and the order of showing and pushing could no longer be seen.
        QObject::connect(&Link, &TPacketLink::TxByteShown, [this](int index, uint8_t value) {
            Shown.push_back({index, value});
            QueuedWhenShown.push_back(Link.Transmit().TxLength);
        });
    }

    // Every complete window's status that ReceivePacket reports for what has been fed.
    std::vector<TLinkStatus> Drain() {
        std::vector<TLinkStatus> statuses;
        // Each complete window, good or bad, uses up at least one byte, so the loop ends; the
        // final Incomplete is not recorded.
        for (TLinkStatus status; (status = Link.ReceivePacket()) != Incomplete;) {
            statuses.push_back(status);
        }
        return statuses;
    }

    // Clock must stand before Link, whose initialiser uses it. As members are destroyed in reverse
    // order, Link also goes before the clock and the port it talks through.
    TDrivenLinkClock Clock;
    TMemoryPort Port;
    TPacketLink Link{Clock};
    std::vector<int> Moves;  // WindowMoved's counts
    int Overflows = 0;
    std::vector<std::pair<int, uint8_t>> Shown;  // TxByteShown's index and byte
    std::vector<uint32_t> QueuedWhenShown;       // the queue's length at each TxByteShown
};

// The fifth byte is the XOR of the first four: for Version, 0x09 ^ 0x76 = 0x7F, then ^ 0x01 =
// 0x7E, then ^ 0x04 = 0x7A.
const QByteArray Startup = Bytes({0x04, 0x00, 0x00, 0x00, 0x04});
const QByteArray Version = Bytes({0x09, 0x76, 0x01, 0x04, 0x7A});

}  // namespace

// ---- Framing ----

TEST(PacketFraming, StreamsAreFramedByTheirChecksums) {
    struct Case {
        const char* Name;
        QByteArray Stream;
        std::vector<TLinkStatus> Expected;
    };
    // A good window takes all five bytes; a bad one drops only its first and is tried again with
    // the next byte. The packet missing a byte shows it: 9 bytes give four bad windows, starting
    // at 0x12, 0x04, 0x01 and 0x17, and then the whole of Version. Without that, one lost byte
    // would put the packets after it out of step.
    const Case cases[] = {
        {"one clean packet", Startup, {Good}},
        {"back-to-back packets", Startup + Version + Startup, {Good, Good, Good}},
        {"five zero bytes are a packet", Bytes({0, 0, 0, 0, 0}), {Good}},
        {"a stray byte before a packet", Bytes({0x55}) + Startup, {Bad, Good}},
        {"two stray bytes between packets",
         Version + Bytes({0x55, 0x66}) + Startup,
         {Good, Bad, Bad, Good}},
        {"a corrupted checksum byte",
         Bytes({0x09, 0x76, 0x01, 0x04, 0x7B}) + Startup,
         {Bad, Bad, Bad, Bad, Bad, Good}},
        {"a corrupted parameter",
         Bytes({0x12, 0x04, 0x03, 0x00, 0x17}) + Version,
         {Bad, Bad, Bad, Bad, Bad, Good}},
        {"a packet missing a byte",
         Bytes({0x12, 0x04, 0x01, 0x17}) + Version,
         {Bad, Bad, Bad, Bad, Good}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLinkOnMemory link;
        link.Port.Feed(c.Stream);
        const std::vector<TLinkStatus> statuses = link.Drain();
        EXPECT_EQ(statuses, c.Expected);
        EXPECT_EQ(link.Link.Window().RxCount, 0);
        ASSERT_FALSE(link.Moves.empty());
        EXPECT_EQ(link.Moves.back(), 5) << "the count as the last byte came";
        const auto good = std::count(statuses.begin(), statuses.end(), Good);
        EXPECT_EQ(link.Link.Counts().GoodPackets, uint64_t(good));
        // Drain returns only good and bad statuses, so what is not good must have been counted as
        // bad. BytesIn below counts a byte once, however many windows it was part of.
        EXPECT_EQ(link.Link.Counts().BadWindows, uint64_t(statuses.size() - good));
        EXPECT_EQ(link.Link.Counts().BytesIn, uint64_t(c.Stream.size()));
    }
}

TEST(PacketFraming, ABadChecksumKeepsTheWindowWithTheByteAboutToBeDropped) {
    TLinkOnMemory link;
    link.Port.Feed(Bytes({0x55, 0x04, 0x00, 0x00, 0x00}));
    EXPECT_EQ(link.Link.ReceivePacket(), Bad);
    EXPECT_EQ(link.Link.Window().RxCommand, 0x55);
    // The count already leaves out the 0x55 while the window still shows it. The bytes move up
    // only at the next receive, so until then a reader sees the rejected window whole.
    EXPECT_EQ(link.Link.Window().RxCount, 4);
    EXPECT_EQ(link.Link.Current(), (Packet{0x55, 0x04, 0x00, 0x00, 0x00}));

    link.Port.Feed(Bytes({0x04}));
    EXPECT_EQ(link.Link.ReceivePacket(), Good);
    EXPECT_EQ(link.Link.Current(), P(0x04, 0, 0, 0));
    EXPECT_EQ(link.Link.Window().RxCount, 0);
}

TEST(PacketFraming, WindowMovedTellsTheBytesOfTheCandidateOnlyWhenBytesWereRead) {
    struct Case {
        const char* Name;
        std::vector<QByteArray> Feeds;  // each fed, then received once
        std::vector<int> Moves;
    };
    // The count is the one reached after reading. With a stray byte first, the window fills to 5,
    // falls to 4 when 0x55 is dropped, and the last byte brings it to 5 again. A call that reads
    // nothing gives no signal, and of ten waiting bytes one call reads five.
    const Case cases[] = {
        {"a packet in two parts", {Startup.first(3), Startup.sliced(3)}, {3, 5}},
        {"nothing new moves nothing", {Startup.first(2), {}, {}}, {2}},
        {"a stray byte, then the one byte that completes the packet",
         {Bytes({0x55}) + Startup.first(4), Startup.sliced(4)},
         {5, 5}},
        {"one read takes at most one window", {Startup + Startup}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLinkOnMemory link;
        for (const QByteArray& bytes : c.Feeds) {
            link.Port.Feed(bytes);
            link.Link.ReceivePacket();
        }
        EXPECT_EQ(link.Moves, c.Moves);
    }
}

// ---- Waiting for a packet ----

TEST(PacketWait, AWaitOfZeroMakesOnePassAndReportsOnlyCompleteWindows) {
    TLinkOnMemory link;
    EXPECT_FALSE(link.Link.WaitForPacket(0));
    EXPECT_EQ(link.Link.Status(), Incomplete);
    EXPECT_EQ(link.Link.Window().RxCount, 0);

    link.Port.Feed(Startup.first(3));
    EXPECT_FALSE(link.Link.WaitForPacket(0));
    EXPECT_EQ(link.Link.Window().RxCount, 3);
    // A pass without new bytes must keep the three already held, or a packet arriving in pieces
    // could not be completed.
    EXPECT_FALSE(link.Link.WaitForPacket(0));
    EXPECT_EQ(link.Link.Window().RxCount, 3);

    link.Port.Feed(Startup.sliced(3));
    EXPECT_TRUE(link.Link.WaitForPacket(0));
    EXPECT_EQ(link.Link.Status(), Good);
    EXPECT_TRUE(link.Clock.Waits.empty()) << "no pass ever slept";
    EXPECT_EQ(link.Clock.Elapsed(), 0u);
}

TEST(PacketWait, EndsOnTheFirstCompleteWindowOrRunsOutItsTime) {
    struct TArrival {
        uint32_t At;  // ms into the wait
        QByteArray Bytes;
    };
    struct Case {
        const char* Name;
        uint32_t Start;  // the tick count when the wait begins
        QByteArray Waiting;
        std::vector<TArrival> Arrivals;
        uint32_t Timeout;
        bool Complete;
        TLinkStatus Status;
        uint32_t Elapsed;
        // The length of each sleep as asked for, not as slept: with a packet at 20 ms, a wait of
        // 60000 lists 60000 although only 20 ms elapse.
        std::vector<uint32_t> Waits;
    };
    const QByteArray badVersion = Bytes({0x09, 0x76, 0x01, 0x04, 0x00});
    // When bytes arrive without completing a packet, the next sleep is only what is left: 50, then
    // 50 - 10 = 40, then 50 - 30 = 20. A last read follows the last sleep, so a packet at 50 ms
    // counts and one at 51 does not. Starting at 0xFFFFFFF0, the 50 ms end at 0x22 after the wrap,
    // so a plain comparison of the tick count with that end would stop the wait at once; an
    // unsigned difference does not.
    const Case cases[] = {
        {"a bad checksum ends a long wait with true",
         0,
         {},
         {{20, badVersion}},
         60000,
         true,
         Bad,
         20,
         {60000}},
        {"a good packet ends it alike", 0, {}, {{20, Version}}, 60000, true, Good, 20, {60000}},
        {"a packet already waiting ends it at once", 0, Version, {}, 1000, true, Good, 0, {}},
        {"an incomplete packet runs the wait out",
         0,
         Bytes({0x09, 0x76}),
         {},
         50,
         false,
         Incomplete,
         50,
         {50}},
        {"bytes dribbling in shorten each sleep to what is left",
         0,
         {},
         {{10, Version.first(2)}, {30, Version.sliced(2, 2)}},
         50,
         false,
         Incomplete,
         50,
         {50, 40, 20}},
        {"the rest of a packet arriving later completes it",
         0,
         Version.first(2),
         {{30, Version.sliced(2)}},
         50,
         true,
         Good,
         30,
         {50}},
        {"a packet at the time-out still counts", 0, {}, {{50, Startup}}, 50, true, Good, 50, {50}},
        {"a packet a millisecond late misses",
         0,
         {},
         {{51, Startup}},
         50,
         false,
         Incomplete,
         50,
         {50}},
        {"the tick count wrapping does not end the wait early",
         0xFFFFFFF0u,
         {},
         {},
         50,
         false,
         Incomplete,
         50,
         {50}},
        {"a packet after the wrap is still awaited",
         0xFFFFFFF0u,
         {},
         {{30, Startup}},
         50,
         true,
         Good,
         30,
         {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLinkOnMemory link(c.Start);
        link.Port.Feed(c.Waiting);
        for (const TArrival& arrival : c.Arrivals) {
            // Arrivals are set on the clock before the wait starts, because WaitForPacket returns
            // only when it is over and the driven clock runs them during its sleeps. Each lambda
            // keeps its own copy of the bytes.
            link.Clock.After(arrival.At, [&link, bytes = arrival.Bytes] { link.Port.Feed(bytes); });
        }
        EXPECT_EQ(link.Link.WaitForPacket(c.Timeout), c.Complete);
        EXPECT_EQ(link.Link.Status(), c.Status);
        EXPECT_EQ(link.Clock.Elapsed(), c.Elapsed);
        EXPECT_EQ(link.Clock.Waits, c.Waits);
    }
}

TEST(PacketWait, AReleaseInsideTheWaitEndsItAtItsNextPass) {
    TLinkOnMemory link;
    link.Clock.After(10, [&] { link.Link.Release(); });
    // This packet would complete the wait at 20 ms, but the release at 10 ms must have ended it
    // before then.
    link.Clock.After(20, [&] { link.Port.Feed(Startup); });
    EXPECT_FALSE(link.Link.WaitForPacket(1000));
    EXPECT_EQ(link.Clock.Elapsed(), 10u);
    EXPECT_EQ(link.Clock.Waits, std::vector<uint32_t>{1000});
}

// ---- Transmission ----

TEST(PacketSending, SendPacketWritesFiveBytesWithTheirChecksumEachShownBeforeItIsPushed) {
    struct Case {
        int C, P1, P2, P3;
        QByteArray Expected;
    };
    // The arguments are ints cut to their low byte before they are checksummed: 512 becomes 0x00,
    // while 0x1FF and -1 both become 0xFF, which cancel in the XOR and leave 0x42 ^ 0x90.
    const Case cases[] = {
        {0x04, 0, 0, 0, Bytes({0x04, 0x00, 0x00, 0x00, 0x04})},
        {0x20, 1, 0x34, 0x12, Bytes({0x20, 0x01, 0x34, 0x12, 0x07})},
        {0x12, 3, 512, 2, Bytes({0x12, 0x03, 0x00, 0x02, 0x13})},  // arguments keep their low byte
        {0x8A, 2, 1, 0, Bytes({0x8A, 0x02, 0x01, 0x00, 0x89})},    // bit 7 is checksummed
        {0x42, 0x90, 0x1FF, -1, Bytes({0x42, 0x90, 0xFF, 0xFF, 0x42 ^ 0x90})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected.toHex(' ').toStdString());
        TLinkOnMemory link;
        link.Link.SendPacket(c.C, c.P1, c.P2, c.P3);
        EXPECT_EQ(link.Port.TakeWritten(), c.Expected);
        EXPECT_EQ(link.Link.Transmit().TxLength, 0u);
        // The checksum must be back at zero, or the next packet would start from this one's.
        EXPECT_EQ(link.Link.Transmit().TxChecksum, 0);
        EXPECT_EQ(link.Link.Counts().BytesOut, 5u);
        std::vector<std::pair<int, uint8_t>> shown;
        for (int i = 0; i < 5; ++i) {
            shown.push_back({i, uint8_t(c.Expected[i])});
        }
        EXPECT_EQ(link.Shown, shown);
        EXPECT_EQ(link.QueuedWhenShown, (std::vector<uint32_t>{0, 1, 2, 3, 4}))
            << "each byte is shown before it is pushed";
    }
}

TEST(PacketSending, AClosedPortQueuesTwentyPacketsThenEveryByteOverflowsUntilItOpens) {
    TLinkOnMemory link;
    link.Port.SetOpen(false);
    QByteArray queued;
    for (int i = 0; i < 20; ++i) {
        link.Link.SendPacket(0x20, i, 0x34, 0x12);
        queued += WireOf({P(0x20, i, 0x34, 0x12)});
    }
    EXPECT_EQ(link.Overflows, 0);
    EXPECT_EQ(link.Link.Transmit().TxLength, 100u);
    EXPECT_TRUE(link.Port.TakeWritten().isEmpty());

    link.Shown.clear();
    link.Link.SendPacket(0x12, 3, 0, 2);
    EXPECT_EQ(link.Overflows, 5);
    EXPECT_EQ(link.Link.Counts().Refused, 5u);
    EXPECT_EQ(link.Link.Transmit().TxLength, 100u);
    EXPECT_EQ(link.Shown, (std::vector<std::pair<int, uint8_t>>{
                              {0, 0x12}, {1, 0x03}, {2, 0x00}, {3, 0x02}, {4, 0x00}}))
        << "shown as built; the dropped bytes are missing from the checksum";

    // Open again: the next packet still finds the queue full, then the queue goes out whole.
    link.Port.SetOpen(true);
    // The bytes are pushed before the queue is written, so this packet is lost although the port
    // is open: the overflows go from 5 to 10 and only the 100 old bytes go out.
    link.Link.SendPacket(0x04, 0, 0, 0);
    EXPECT_EQ(link.Overflows, 10);
    EXPECT_EQ(link.Port.TakeWritten(), queued);
    EXPECT_EQ(link.Link.Transmit().TxLength, 0u);
    EXPECT_EQ(link.Link.Counts().BytesOut, 100u);
}

// A far end that stopped reading used to let bytes pile up unseen in the port; now the bytes
// it has not taken count toward the 100-byte queue, and the overflow is told.
TEST(PacketSending, AStalledPortsUnsentBytesCountTowardTheQueueAndAllAcceptedArriveOnceInOrder) {
    TLinkOnMemory link;
    link.Port.SetStalled(true);
    QByteArray accepted;
    for (int i = 0; i < 20; ++i) {
        link.Link.SendPacket(0x20, 'b', i, 0);
        accepted += WireOf({P(0x20, 'b', i, 0)});
    }
    EXPECT_EQ(link.Overflows, 0);
    // The bytes have left the link's queue, but the port still holds them. Room for more is 100
    // less both, so the next packet is refused although TxLength is 0.
    EXPECT_EQ(link.Port.BytesToWrite(), 100u);
    EXPECT_EQ(link.Link.Transmit().TxLength, 0u);

    link.Link.SendPacket(0x20, 'b', 99, 0);
    EXPECT_EQ(link.Overflows, 5);
    EXPECT_EQ(link.Link.Transmit().TxLength, 0u);
    EXPECT_TRUE(link.Port.TakeWritten().isEmpty());

    link.Port.SetStalled(false);
    EXPECT_EQ(link.Port.TakeWritten(), accepted);
    // Nothing is left to write; this call would reveal bytes that were handed to the port but kept
    // in the queue as well.
    link.Link.WriteQueued();
    EXPECT_TRUE(link.Port.TakeWritten().isEmpty()) << "nothing twice";
    link.Link.SendPacket(0x04, 0, 0, 0);
    EXPECT_EQ(link.Port.TakeWritten(), Startup) << "room again once the far end reads";
}

TEST(PacketSending, WithoutAPortBytesStayQueuedForTheNextPort) {
    TLinkOnMemory link;
    // Detaches the port: packets sent now wait in the queue, and bytes fed to the port stay there
    // unread until it is set again.
    link.Link.SetPort(nullptr);
    link.Link.SendPacket(0x04, 0, 0, 0);
    link.Port.Feed(Version);
    EXPECT_EQ(link.Link.ReceivePacket(), Incomplete);
    EXPECT_EQ(link.Link.Transmit().TxLength, 5u);

    link.Link.SetPort(&link.Port);
    link.Link.WriteQueued();
    EXPECT_EQ(link.Port.TakeWritten(), Startup);
    EXPECT_EQ(link.Link.ReceivePacket(), Good);
}

TEST(PacketLinkRelease, NothingIsReadOrWrittenOnceReleased) {
    TLinkOnMemory link;
    link.Port.Feed(Version);
    // The five bytes are already waiting in the port, so a read after the release would show in
    // BytesAvailable and BytesIn.
    link.Link.Release();
    EXPECT_TRUE(link.Link.IsReleased());
    EXPECT_EQ(link.Link.ReceivePacket(), Incomplete);
    EXPECT_FALSE(link.Link.WaitForPacket(1000));
    EXPECT_TRUE(link.Clock.Waits.empty()) << "the wait ends at its first pass";
    EXPECT_EQ(link.Port.BytesAvailable(), 5) << "not a byte was read";
    EXPECT_EQ(link.Link.Counts().BytesIn, 0u);

    link.Link.SendPacket(0x04, 0, 0, 0);
    // SendPacket is followed by an explicit write, so that both ways to the port are tried.
    link.Link.WriteQueued();
    EXPECT_TRUE(link.Port.TakeWritten().isEmpty());
    EXPECT_EQ(link.Link.Counts().BytesOut, 0u);
}
