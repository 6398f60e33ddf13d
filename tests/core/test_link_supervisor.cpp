// The link supervisor tick by tick, on a port in memory and a driven clock: the search of the
// named ports, the greeting, the connected link handing out packets, the lost port, and the
// release in the middle of a tick.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "link/MemoryPort.h"
#include "protocol/PacketLink.h"
#include "station/LinkSupervisor.h"
#include "support/DrivenLinkClock.h"
#include "support/PacketBytes.h"

namespace {

// The tests drive the supervisor by hand: they call the timer's handler directly or deliver the
// calls that the port's news queued, so the outcome does not hang on real time. Bytes and releases
// set on the driven clock take effect while the supervisor waits for an answer to its greeting.
// TSupervisedLink turns the signals into one ordered list of texts, which is compared with the
// sequence expected of a tick. The path runs from search to open port, greeting and connected
// link; a lost port leads back to the search, and a release ends it.
const QString Rover = QStringLiteral("/dev/rover");
// WireOf appends the checksum, the XOR of the four bytes: Startup goes out as 04 00 00 00 04 and
// Version as 09 76 01 04 7A.
const QByteArray Startup = WireOf({P(0x04, 0, 0, 0)});
const QByteArray Version = WireOf({P(0x09, 'v', 1, 4)});
const QString Waiting = QStringLiteral("Comms status: Waiting for device...");
const QString Ok = QStringLiteral("Comms status: OK");

// A port in memory that records the names it is asked to open and counts every call the link
// makes on it.
class TWatchedPort : public TMemoryPort {
public:
    bool Open(const QString& name, uint32_t baud) override {
        ++Calls;
        // Noted before the attempt, so a name that fails to open is listed too.
        Tried << name;
        return TMemoryPort::Open(name, baud);
    }
    bool IsOpen() const override {
        ++Calls;
        return TMemoryPort::IsOpen();
    }
    bool Read(uint8_t* byte) override {
        ++Calls;
        return TMemoryPort::Read(byte);
    }
    int64_t BytesAvailable() const override {
        ++Calls;
        return TMemoryPort::BytesAvailable();
    }
    void Write(const uint8_t* bytes, uint32_t& length) override {
        ++Calls;
        TMemoryPort::Write(bytes, length);
    }
    uint32_t BytesToWrite() const override {
        ++Calls;
        return TMemoryPort::BytesToWrite();
    }

    QStringList Tried;
    mutable int Calls = 0;
};

// The supervisor over a watched port, with every signal it and the port give written down as
// a short text: "port NAME", "detecting", "search", "open", "packet PAGE", "greeted", and the
// status texts of Open.
struct TSupervisedLink {
    TSupervisedLink(const QStringList& named, const QStringList& devices)
        : Supervisor(Port, Link, named) {
        Link.SetPort(&Port);
        Port.SetDevices(devices);
        TLinkSupervisor* s = &Supervisor;
        // These connections are direct, so the texts land in Shown in the order the signals are
        // given, and ahead of any slot a test connects later.
        QObject::connect(s, &TLinkSupervisor::PortNameShown,
                         [this](const QString& name) { Shown << "port " + name; });
        QObject::connect(s, &TLinkSupervisor::DetectingShown, [this] { Shown << "detecting"; });
        QObject::connect(s, &TLinkSupervisor::SearchShown, [this] { Shown << "search"; });
        QObject::connect(s, &TLinkSupervisor::PortOpenShown, [this] { Shown << "open"; });
        QObject::connect(s, &TLinkSupervisor::GreetingAnswered, [this] { Shown << "greeted"; });
        QObject::connect(s, &TLinkSupervisor::PacketReady, [this](TStationPage page) {
            Shown << QStringLiteral("packet %1").arg(int(page));
            // Copied while the signal is handled, because the link's window moves on to the next
            // packet within the same tick.
            Ready.push_back({Link.Status(), Link.Current()});
        });
        QObject::connect(&Port, &TDevicePort::StatusShown,
                         [this](const QString& text, const QString&) { Shown << text; });
    }

    // One tick; what it showed.
    QStringList Tick() {
        // Drops whatever was shown since the last tick, so the result holds this tick alone.
        Shown.clear();
        Supervisor.ReceiveTimerTimer();
        return std::exchange(Shown, {});
    }
    // Runs the ticks that the port's news queued (and nothing else from the event loop).
    QStringList RunQueuedTicks() {
        Shown.clear();
        // Only queued calls are delivered. A timer event would run a tick of its own and blur
        // which of the two woke the link.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return std::exchange(Shown, {});
    }
    // Opens the rover's port and has the rover answer the greeting at once.
    void Connect() {
        Tick();
        // The first tick only opens the port; the greeting goes out in the second. Due at 0 ms,
        // the answer arrives as soon as that greeting waits.
        Clock.After(0, [this] { Port.Feed(Version); });
        Tick();
        // Takes the greeting out, so a later TakeWritten shows only what was written after the
        // link came up.
        Port.TakeWritten();
        ASSERT_TRUE(Supervisor.RoverDetected());
    }
    QTimer& Timer() { return *Supervisor.ReceiveTimer(); }

    TDrivenLinkClock Clock;
    TWatchedPort Port;
    TPacketLink Link{Clock};
    TLinkSupervisor Supervisor;
    QStringList Shown;
    std::vector<std::pair<TLinkStatus, Packet>> Ready;  // status and window of each PacketReady
};

QStringList Listed(const TPortNames& names) {
    QStringList list;
    for (int i = 0; i < names.Count(); ++i) {
        list << names[i];
    }
    return list;
}

}  // namespace

// ---- Searching ----

TEST(LinkSearch, StartingRunsTheTimerAtTheSearchInterval) {
    TSupervisedLink link({Rover}, {Rover});
    link.Supervisor.Start();
    EXPECT_TRUE(link.Timer().isActive());
    EXPECT_EQ(link.Timer().interval(), 100);
    EXPECT_FALSE(link.Supervisor.PortOpen());
}

TEST(LinkSearch, NamedPortsAreTriedInTheirOrderAfterAutoUntilOneOpens) {
    // A searching tick shows these three texts first, then one status text for each port it tries.
    const QStringList search = {"port Auto", "detecting", "search"};
    const auto shown = [&](const QStringList& more) { return search + more; };
    struct Case {
        const char* Name;
        QStringList Named;
        QStringList Devices;
        QStringList Listed;
        QStringList Tried;
        QStringList Shown;
        QString PortName;  // "Auto": none opened
    };
    // In the first case /dev/missing gives Waiting, /dev/second gives Ok and ends the search, and
    // /dev/first is not tried although it is present: the order of the names decides, not that of
    // the devices. In the second, Auto is among the devices, so it could open if it were tried,
    // and the repeated name is listed once.
    const Case cases[] = {
        {"the first named port that opens is kept",
         {"/dev/missing", "/dev/second", "/dev/first"},
         {"/dev/first", "/dev/second"},
         {"Auto", "/dev/missing", "/dev/second", "/dev/first"},
         {"/dev/missing", "/dev/second"},
         shown({Waiting, Ok, "port /dev/second", "open"}),
         "/dev/second"},
        {"entry 0 is Auto, which is never tried even when named",
         {"Auto", Rover, Rover},
         {"Auto", Rover},
         {"Auto", Rover},
         {Rover},
         shown({Ok, "port " + Rover, "open"}),
         Rover},
        {"a port that will not open leaves the search going",
         {"/dev/gone"},
         {},
         {"Auto", "/dev/gone"},
         {"/dev/gone"},
         shown({Waiting}),
         "Auto"},
        {"every name is tried when none opens",
         {"/dev/a", "/dev/b"},
         {},
         {"Auto", "/dev/a", "/dev/b"},
         {"/dev/a", "/dev/b"},
         shown({Waiting, Waiting}),
         "Auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSupervisedLink link(c.Named, c.Devices);
        EXPECT_EQ(link.Tick(), c.Shown);
        EXPECT_EQ(Listed(link.Supervisor.PortNames()), c.Listed);
        EXPECT_EQ(link.Port.Tried, c.Tried);
        EXPECT_EQ(link.Supervisor.CurrentPortName(), c.PortName);
        EXPECT_EQ(link.Supervisor.PortOpen(), c.PortName != "Auto");
        EXPECT_EQ(link.Port.IsOpen(), c.PortName != "Auto");
        EXPECT_FALSE(link.Supervisor.RoverDetected());
        EXPECT_TRUE(link.Timer().isActive());
        EXPECT_EQ(link.Timer().interval(), 100);
        EXPECT_TRUE(link.Port.TakeWritten().isEmpty()) << "no greeting in the searching tick";
    }
}

TEST(LinkSearch, EveryTickSearchesAgainUntilThePortAppears) {
    TSupervisedLink link({Rover}, {});
    EXPECT_EQ(link.Tick(), (QStringList{"port Auto", "detecting", "search", Waiting}));
    EXPECT_EQ(link.Tick(), (QStringList{"port Auto", "detecting", "search", Waiting}));
    link.Port.SetDevices({Rover});
    EXPECT_EQ(link.Tick(),
              (QStringList{"port Auto", "detecting", "search", Ok, "port " + Rover, "open"}));
    EXPECT_EQ(link.Port.Tried, (QStringList{Rover, Rover, Rover}));
}

// ---- Greeting ----

TEST(LinkGreeting, AnyCompleteWindowWithinTheSecondAnswersTheGreeting) {
    struct Case {
        const char* Name;
        QByteArray Answer;  // empty: none
        uint32_t At;        // ms after the greeting
        bool Answered;
        uint32_t Waited;
        bool Ticking;  // the timer runs on; else the link waits for the port
    };
    // A window is five bytes, whether or not its checksum holds: 20 01 34 12 needs 07, yet the
    // same bytes with EE answer the greeting. The limit is inclusive, so an answer at 1000 ms
    // counts and one at 1001 ms finds the wait over. With a sixth byte behind the packet the timer
    // keeps running, since that byte is still to be read.
    const Case cases[] = {
        {"a good packet at once", Version, 0, true, 0, false},
        {"a good packet at 999 ms", Version, 999, true, 999, false},
        {"a good packet at the second", Version, 1000, true, 1000, false},
        {"a window with a bad checksum", Bytes({0x20, 0x01, 0x34, 0x12, 0xEE}), 500, true, 500,
         false},
        {"a good packet with more bytes behind it", Version + Startup.first(1), 20, true, 20, true},
        {"a packet a millisecond late", Version, 1001, false, 1000, true},
        {"four bytes of a packet", Version.first(4), 10, false, 1000, true},
        {"no answer", {}, 0, false, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSupervisedLink link({Rover}, {Rover});
        link.Tick();
        ASSERT_TRUE(link.Supervisor.PortOpen());
        if (!c.Answer.isEmpty()) {
            link.Clock.After(c.At, [&link, answer = c.Answer] { link.Port.Feed(answer); });
        }
        const QStringList shown = link.Tick();
        EXPECT_EQ(link.Port.TakeWritten(), Startup);
        // The clock starts at 0 and the opening tick does not wait, so this is the greeting's wait
        // alone: it ends when the window is complete, or after the full second.
        EXPECT_EQ(link.Clock.Elapsed(), c.Waited);
        EXPECT_EQ(link.Supervisor.RoverDetected(), c.Answered);
        EXPECT_EQ(link.Timer().isActive(), c.Ticking);
        if (c.Answered) {
            EXPECT_EQ(shown, (QStringList{"greeted", "open"})) << "the answer is not dispatched";
            EXPECT_EQ(link.Timer().interval(), 1);
            EXPECT_EQ(link.Link.Window().AsPacket(), PacketsOf(c.Answer.first(5)).front());
        } else {
            EXPECT_EQ(shown, QStringList{"detecting"});
            EXPECT_EQ(link.Timer().interval(), 100);
        }
    }
}

TEST(LinkGreeting, AnUnansweredGreetingIsRepeatedNextTickAndALateAnswerCounts) {
    TSupervisedLink link({Rover}, {Rover});
    link.Tick();
    // The first wait runs from 0 to 1000 ms and the second would run to 2000 ms, so the answer
    // comes halfway through the second.
    link.Clock.After(1500, [&] { link.Port.Feed(Version); });
    EXPECT_EQ(link.Tick(), QStringList{"detecting"});
    EXPECT_EQ(link.Port.TakeWritten(), Startup);
    EXPECT_EQ(link.Tick(), (QStringList{"greeted", "open"}));
    EXPECT_EQ(link.Port.TakeWritten(), Startup);
    // Waits lists the lengths asked for, not the time that passed: the second wait ended after 500
    // ms.
    EXPECT_EQ(link.Clock.Waits, (std::vector<uint32_t>{1000, 1000}));
    EXPECT_EQ(link.Clock.Elapsed(), 1500u);
}

// ---- Connected ----

TEST(LinkConnected, EveryCompleteWindowIsDrainedAndHandedOutForTheActivePage) {
    const QByteArray stream =
        Bytes({0x55}) + WireOf({P(0x12, 3, 0, 2), P(0x20, 1, 0x34, 0x12)}) + Startup.first(2);
    // The first window is 55 12 03 00 02. Its first four bytes XOR to 44, not 02, so it is handed
    // out as a bad checksum and only the 55 is dropped. The next byte, 13, then completes 12 03 00
    // 02 13, whose checksum holds. Sliding by one byte is what recovers a packet that began inside
    // a bad window.
    const std::vector<std::pair<TLinkStatus, Packet>> windows = {
        {TLinkStatus::BadChecksum, Packet{0x55, 0x12, 0x03, 0x00, 0x02}},
        {TLinkStatus::Packet, P(0x12, 3, 0, 2)},
        {TLinkStatus::Packet, P(0x20, 1, 0x34, 0x12)},
    };
    for (TStationPage page : {TStationPage::Control, TStationPage::Comms, TStationPage::Packets}) {
        SCOPED_TRACE(int(page));
        TSupervisedLink link({Rover}, {Rover});
        link.Connect();
        link.Supervisor.SetActivePage(page);
        link.Port.Feed(stream);
        EXPECT_EQ(link.RunQueuedTicks(),
                  QStringList(3, QStringLiteral("packet %1").arg(int(page))));
        EXPECT_EQ(link.Ready, windows);
        EXPECT_EQ(link.Link.Window().RxCount, 2) << "a partial packet waits in the window";
        EXPECT_TRUE(link.Port.TakeWritten().isEmpty()) << "no greeting once detected";
        EXPECT_EQ(link.Clock.Waits.size(), 1u) << "only the greeting slept";
    }
}

// Once drained, a connected link waits for the port instead of ticking every millisecond.
TEST(LinkConnected, AnIdleLinkStopsTheTimerAndBytesWakeItFromTheEventLoop) {
    TSupervisedLink link({Rover}, {Rover});
    link.Connect();
    EXPECT_FALSE(link.Timer().isActive()) << "nothing waits after the answer, nothing ticks";
    EXPECT_EQ(link.Tick(), QStringList{});
    EXPECT_FALSE(link.Timer().isActive());

    link.Port.Feed(WireOf({P(0x12, 4, 3, 0)}));
    // Checked before RunQueuedTicks clears the list: a text here would mean the packet was handled
    // inside Feed.
    EXPECT_TRUE(link.Shown.isEmpty()) << "not from inside the port's own notification";
    EXPECT_EQ(link.RunQueuedTicks(), QStringList{"packet 0"});
    EXPECT_EQ(link.Ready.back(), std::make_pair(TLinkStatus::Packet, P(0x12, 4, 3, 0)));
    EXPECT_FALSE(link.Timer().isActive()) << "drained again, the link waits again";

    link.Port.Feed(Startup.first(3));
    // The bytes wake the link and move from the port to the window, but three of five make no
    // packet.
    EXPECT_EQ(link.RunQueuedTicks(), QStringList{});
    EXPECT_EQ(link.Link.Window().RxCount, 3);
    EXPECT_FALSE(link.Timer().isActive());
}

TEST(LinkConnected, BytesWakeNothingWhileTheLinkIsNotWaitingForThePort) {
    TSupervisedLink link({Rover}, {Rover});
    link.Tick();
    link.Port.Feed(Version);
    EXPECT_EQ(link.RunQueuedTicks(), QStringList{}) << "the greeting's own timer takes them";
    // All five bytes are still in the port: its news queued no tick, and the greeting has not
    // begun.
    EXPECT_EQ(link.Port.BytesAvailable(), 5);
}

// ---- Lost ----

TEST(LinkLost, AFailedPortShowsTheSearchAtTheNextTickWhichThenSearchesAgain) {
    struct Case {
        const char* Name;
        bool Detected;  // connected and idle, else greeting
    };
    for (const Case c : {Case{"while the idle link waits for the port", true},
                         Case{"while the rover is greeted", false}}) {
        SCOPED_TRACE(c.Name);
        TSupervisedLink link({Rover}, {Rover});
        if (c.Detected) {
            link.Connect();
            link.Tick();
            ASSERT_FALSE(link.Timer().isActive());
        } else {
            // The first tick opens the port and the second greets in vain, so the port is open
            // with no rover detected.
            link.Tick();
            link.Tick();
            ASSERT_FALSE(link.Supervisor.RoverDetected());
        }
        link.Port.Fail();
        // An idle link has its timer stopped, so the tick has to come from the port's news. While
        // greeting, the timer still runs and Tick stands in for it.
        const QStringList lost = c.Detected ? link.RunQueuedTicks() : link.Tick();
        // This tick only goes back to the search: no status text follows, so no port is tried
        // until the next one.
        EXPECT_EQ(lost, (QStringList{"port Auto", "detecting", "search"}));
        EXPECT_FALSE(link.Supervisor.PortOpen());
        EXPECT_FALSE(link.Supervisor.RoverDetected());
        EXPECT_EQ(link.Supervisor.CurrentPortName(), "Auto");
        EXPECT_TRUE(link.Timer().isActive()) << "the search goes on";

        EXPECT_EQ(link.Tick(),
                  (QStringList{"port Auto", "detecting", "search", Ok, "port " + Rover, "open"}));
        EXPECT_EQ(link.Timer().interval(), 100);
        link.Clock.After(0, [&] { link.Port.Feed(Version); });
        EXPECT_EQ(link.Tick(), (QStringList{"greeted", "open"}));
    }
}

// ---- Release ----

TEST(LinkRelease, AReleaseInsideATickEndsItThereWithoutTouchingThePortAgain) {
    struct Case {
        const char* Name;
        std::function<void(TSupervisedLink&, std::function<void()> release)> Arrange;
        QStringList Shown;
        QByteArray Written;
        bool Woken;  // the tick comes from the port's news, not the timer
    };
    // In the first case the answer is due 200 ms after the release, and "greeted" would show if it
    // were still acted on. In the second, Waiting appears once: /dev/other is not tried after the
    // release. In the third, two packets are fed but one is handed out.
    const Case cases[] = {
        {"inside the greeting's wait",
         [](TSupervisedLink& link, std::function<void()> release) {
             link.Tick();
             link.Clock.After(300, release);
             link.Clock.After(500, [&link] { link.Port.Feed(Version); });
         },
         {},
         Startup,
         false},
        {"inside a status text of the search",
         [](TSupervisedLink& link, std::function<void()> release) {
             link.Port.SetDevices({});
             QObject::connect(&link.Port, &TDevicePort::StatusShown, release);
         },
         {"port Auto", "detecting", "search", Waiting},
         {},
         false},
        {"inside the handler of a packet",
         [](TSupervisedLink& link, std::function<void()> release) {
             link.Connect();
             link.Port.Feed(Version + Version);
             // Connected after the recording slot, so the packet is written down before the
             // release happens.
             QObject::connect(&link.Supervisor, &TLinkSupervisor::PacketReady, release);
         },
         {"packet 0"},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSupervisedLink link({Rover, "/dev/other"}, {Rover});
        int callsAtRelease = -1;
        c.Arrange(link, [&] {
            if (callsAtRelease < 0) {
                link.Supervisor.Release();
                // Counted after Release returns, so calls it makes on the port itself are allowed
                // and only later ones fail the test.
                callsAtRelease = link.Port.Calls;
            }
        });
        EXPECT_EQ(c.Woken ? link.RunQueuedTicks() : link.Tick(), c.Shown);
        ASSERT_GE(callsAtRelease, 0) << "the release came";
        EXPECT_EQ(link.Port.Calls, callsAtRelease) << "the port was touched after the release";
        EXPECT_TRUE(link.Supervisor.IsClosing());
        EXPECT_FALSE(link.Timer().isActive());
        EXPECT_EQ(link.Port.TakeWritten(), c.Written);

        EXPECT_EQ(link.Tick(), QStringList{}) << "a later tick does nothing";
        EXPECT_EQ(link.Port.Calls, callsAtRelease);
        // The device is back in the list, so a refusal here cannot come from a missing device.
        link.Port.SetDevices({Rover});
        EXPECT_FALSE(link.Port.Open(Rover, 115200)) << "the device was let go for good";
    }
}
