// Playing a session back: the rover's bytes at the recorded pace times the speed, coalesced
// when due together, the program's own bytes counted and not played, and the end of the file
// (or a bad line) told once, last.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "protocol/ReceiveWindow.h"
#include "recording/SampleReads.h"
#include "recording/SessionPlayer.h"
#include "support/FakeClock.h"
#include "support/FileBytes.h"
#include "support/Pty.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using std::chrono::nanoseconds;

struct TEmission {
    QByteArray Bytes;
    microseconds RecordedAt;
    bool operator==(const TEmission&) const = default;
};

void PrintTo(const TEmission& e, std::ostream* out) {
    *out << e.Bytes.toHex(' ').toStdString() << " @" << e.RecordedAt.count() << "us";
}

// A player on a session file of the test's folder, and what it emitted.
class SessionPlayback : public ::testing::Test {
protected:
    // Writes `lines` after the first line and opens a player at `speed` on them, on the test's
    // clock unless told otherwise.
    void Play(const QByteArray& lines, double speed, TMonotonicClock clock = {}) {
        const QString path = Dir.filePath(QStringLiteral("session.txt"));
        WriteFileBytes(path, "# dorvik session 1\n" + lines);
        Emitted.clear();
        Ended = false;
        EndError.clear();
        Player = std::make_unique<TSessionPlayer>(speed, clock ? clock : Time.Clock());
        QString error;
        ASSERT_TRUE(Player->Open(path, error)) << error.toStdString();
        QObject::connect(Player.get(), &TSessionPlayer::BytesArrived,
                         [this](const QByteArray& bytes, microseconds at) {
                             EXPECT_FALSE(Ended) << "bytes after the end";
                             Emitted.push_back({bytes, at});
                         });
        QObject::connect(Player.get(), &TSessionPlayer::Finished, [this](const QString& error) {
            EXPECT_FALSE(Ended) << "a second end";
            Ended = true;
            EndError = error;
        });
    }
    QTimer* WakeUp() const { return Player->findChild<QTimer*>(); }
    // Delivers what a Seek is still to deliver, as the event loop's turns would.
    void CatchUp() {
        while (Player->IsCatchingUp()) {
            Player->PlayDue();
        }
    }

    QTemporaryDir Dir;
    TFakeClock Time;
    std::unique_ptr<TSessionPlayer> Player;
    std::vector<TEmission> Emitted;
    bool Ended = false;
    QString EndError;
};

// Reads at 0, 0.1, 0.2 and 0.2005 s and 1 s, a write at 0.15 s in between; a truncated last
// line is not played.
const QByteArray Recording =
    "0.000000 rx 04 00 00 00 04\n"
    "0.100000 rx 10 00\n"
    "0.150000 tx 12 03 00 02 13\n"
    "0.200000 rx e8 03 fb\n"
    "0.200500 rx 11 01\n"
    "1.000000 rx 2c 01 3d\n"
    "1.5 rx 0";

// A moment of the recording's time (divided by the speed to get the clock's) and what the
// player emits when called then.
struct TProbe {
    nanoseconds At;
    std::vector<TEmission> Emits;
    // The recorded time until the player wakes again, divided by the speed for the timer's
    // interval; 0: the next millisecond; -1: it does not wake again.
    int WakeUpMs;
    qint64 TxEvents;
    bool Ended;
};

TEST_F(SessionPlayback, PlaysTheRoversBytesAtTheRecordedPaceTimesTheSpeed) {
    const TProbe probes[] = {
        {0ms, {{QByteArray::fromHex("0400000004"), 0us}}, 100, 0, false},
        {99'999'999ns, {}, 0, 0, false},
        // The write is not played, but counted when its time comes.
        {100ms, {{QByteArray::fromHex("1000"), 100ms}}, 50, 0, false},
        // Two reads due together come as one, stamped with the later.
        {250ms, {{QByteArray::fromHex("e803fb1101"), 200500us}}, 750, 1, false},
        {999'999'999ns, {}, 0, 1, false},
        {1s, {{QByteArray::fromHex("2c013d"), 1s}}, -1, 1, true},
    };
    for (const double speed : {1.0, 2.0, 0.5, 10.0}) {
        SCOPED_TRACE(::testing::Message() << "speed " << speed);
        Play(Recording, speed);
        Time.Now = 1h;
        Player->Start();
        for (const TProbe& probe : probes) {
            SCOPED_TRACE(::testing::Message() << "at " << probe.At.count() << " ns");
            Emitted.clear();
            Time.Now = 1h + nanoseconds(int64_t(double(probe.At.count()) / speed));
            Player->PlayDue();
            EXPECT_EQ(Emitted, probe.Emits);
            EXPECT_EQ(Player->TxEvents(), probe.TxEvents);
            EXPECT_EQ(Ended, probe.Ended);
            if (probe.WakeUpMs < 0) {
                EXPECT_FALSE(WakeUp()->isActive());
            } else {
                EXPECT_TRUE(WakeUp()->isActive());
                EXPECT_EQ(WakeUp()->interval(),
                          probe.WakeUpMs == 0 ? 1 : int(std::ceil(probe.WakeUpMs / speed)));
            }
        }
        EXPECT_EQ(Player->RxEvents(), 5);
        EXPECT_TRUE(EndError.isEmpty()) << EndError.toStdString();
    }
}

TEST_F(SessionPlayback, NothingComesFromInsideStartAndTheFirstBytesComeFromTheEventLoop) {
    Play(Recording, 1);
    Player->Start();
    EXPECT_TRUE(Emitted.empty());
    EXPECT_TRUE(WaitUntil([&] { return !Emitted.empty(); }));
    EXPECT_EQ(Emitted.front().Bytes, QByteArray::fromHex("0400000004"));
}

TEST_F(SessionPlayback, ThePlayersOwnTimerPlaysTheWholeRecordingInOrderAtHighSpeed) {
    Play(Recording, 1000, SteadyClock());
    Player->Start();
    ASSERT_TRUE(WaitUntil([&] { return Ended; }));
    QByteArray played;
    for (const TEmission& e : Emitted) {
        played += e.Bytes;
    }
    EXPECT_EQ(played, QByteArray::fromHex("0400000004"
                                          "1000"
                                          "e803fb"
                                          "1101"
                                          "2c013d"));
    EXPECT_EQ(Player->RxEvents(), 5);
    EXPECT_EQ(Player->TxEvents(), 1);
    EXPECT_TRUE(EndError.isEmpty());
}

TEST_F(SessionPlayback, AsFastAsPossibleEachReadComesOnItsOwnWithItsTimeAndTheLoopGetsTurns) {
    QByteArray lines;
    std::vector<TEmission> expected;
    const int reads = TSessionPlayer::EventsPerTurn * 2 + 10;
    for (int i = 0; i < reads; ++i) {
        const QByteArray bytes = QByteArray(1, char(i)) + QByteArray(1, char(i >> 8));
        // Hours apart: nothing waits for the clock.
        lines += QByteArray::number(i * 3600) + " rx " + bytes.toHex(' ') + "\n";
        expected.push_back({bytes, std::chrono::hours(i)});
    }
    lines += "0.5 tx 04\n";
    Play(lines, TSessionPlayer::AsFastAsPossible);
    Player->Start();
    Player->PlayDue();
    EXPECT_EQ(Emitted.size(), size_t(TSessionPlayer::EventsPerTurn))
        << "one turn's worth, then back to the event loop";
    EXPECT_TRUE(WakeUp()->isActive());
    EXPECT_EQ(WakeUp()->interval(), 0);
    ASSERT_TRUE(WaitUntil([&] { return Ended; }));
    EXPECT_EQ(Emitted, expected);
    EXPECT_EQ(Player->TxEvents(), 1);
    EXPECT_TRUE(EndError.isEmpty());
}

TEST_F(SessionPlayback, ABadLineEndsThePlayWithItsMessageAfterTheBytesBeforeIt) {
    for (const double speed : {1.0, TSessionPlayer::AsFastAsPossible}) {
        SCOPED_TRACE(::testing::Message() << "speed " << speed);
        Play("0.1 rx 01\n0.2 rx 02\n0.3 rx zz\n0.4 rx 04\n", speed);
        Time.Now = 0s;
        Player->Start();
        Time.Now = 10s;
        Player->PlayDue();
        ASSERT_TRUE(WaitUntil([&] { return Ended; }));
        QByteArray played;
        for (const TEmission& e : Emitted) {
            played += e.Bytes;
        }
        EXPECT_EQ(played, QByteArray::fromHex("0102"));
        EXPECT_TRUE(
            EndError.endsWith(QStringLiteral(": line 4: bad byte \"zz\" (two lower-case "
                                             "hex digits expected)")))
            << EndError.toStdString();
    }
}

TEST_F(SessionPlayback, AnEmptyRecordingEndsAtOnce) {
    Play("", 1);
    Player->Start();
    ASSERT_TRUE(WaitUntil([&] { return Ended; }));
    EXPECT_TRUE(Emitted.empty());
    EXPECT_TRUE(EndError.isEmpty());
}

TEST_F(SessionPlayback, OpeningAFileThatIsNoSessionFails) {
    const QString path = Dir.filePath(QStringLiteral("other.csv"));
    WriteFileBytes(path, "time_s,velocity\n");
    TSessionPlayer player;
    QString error;
    EXPECT_FALSE(player.Open(path, error));
    EXPECT_TRUE(error.contains(QStringLiteral("line 1: not a dorvik session")))
        << error.toStdString();
}

TEST_F(SessionPlayback, APausedPlayStandsStillAndASpeedChangeKeepsThePlaceReached) {
    Play(Recording, 1);
    Time.Now = 1h;
    Player->Start();
    Time.Now = 1h + 100ms;
    Player->PlayDue();
    Player->Pause();
    EXPECT_EQ(Player->Position(), 100ms);
    Emitted.clear();
    Time.Now = 1h + 10s;  // paused: nothing is due
    Player->PlayDue();
    EXPECT_TRUE(Emitted.empty());
    EXPECT_EQ(Player->Position(), 100ms);
    Player->Resume();
    Player->SetSpeed(4);
    EXPECT_EQ(Player->Position(), 100ms);
    Time.Now = 1h + 10s + 26ms;  // 104 ms of the recording at four times the pace
    Player->PlayDue();
    EXPECT_EQ(Emitted, (std::vector<TEmission>{{QByteArray::fromHex("e803fb1101"), 200500us}}));
    EXPECT_EQ(Player->Position(), 204ms);
    // The bar's range.
    Player->SetSpeed(100);
    EXPECT_EQ(Player->Speed(), TSessionPlayer::FastestSpeed);
    Player->SetSpeed(0.01);
    EXPECT_EQ(Player->Speed(), TSessionPlayer::SlowestSpeed);
}

// A reference value, an actual value split over two reads, a receiver channel, a position,
// and a reply: a step goes from one sample to the next however many reads it takes.
const QByteArray Samples =
    "0.000000 rx 04 00 00 00 04\n"
    "0.100000 rx 10 00 e8 03 fb\n"
    "0.100500 rx 10 01\n"
    "0.101000 rx e8 03 fa\n"
    "0.102000 rx 43 01 05 06 41\n"
    "0.150000 tx 12 03 00 02 13\n"
    "0.200000 rx 11 01 2c 01 3d\n"
    "0.300000 rx 09 76 01 04 7a\n";

TEST_F(SessionPlayback, StepsGoOneSampleForwardAndBack) {
    Play(Samples, 1);
    Player->Start();
    Player->Pause();
    const std::vector<TEmission> forward = {
        {QByteArray::fromHex("0400000004"
                             "1000e803fb"
                             "1001e803fa"),
         101ms},
        {QByteArray::fromHex("4301050641"), 102ms},
        {QByteArray::fromHex("11012c013d"), 200ms},
        {QByteArray::fromHex("097601047a"), 300ms},  // no sample: on to the end
    };
    for (const TEmission& e : forward) {
        Emitted.clear();
        Player->StepForward();
        EXPECT_EQ(Emitted, std::vector<TEmission>{e});
        EXPECT_EQ(Player->Position(), e.RecordedAt);
    }
    EXPECT_TRUE(Ended);
    EXPECT_EQ(Player->TxEvents(), 1);

    // Back: from the start again, every read up to the one that completed the sample before
    // the last; before the first sample, the reads before it.
    const struct {
        QByteArray Bytes;
        microseconds Position;
    } back[] = {
        {QByteArray::fromHex("04000000041000e803fb1001e803fa4301050641"), 102ms},
        {QByteArray::fromHex("04000000041000e803fb1001e803fa"), 101ms},
        {QByteArray::fromHex("04000000041000e803fb1001"), 100999us},
    };
    int restarts = 0;
    QObject::connect(Player.get(), &TSessionPlayer::Restarted, [&restarts] { ++restarts; });
    for (const auto& b : back) {
        Emitted.clear();
        Ended = false;
        QString error;
        ASSERT_TRUE(Player->StepBack(error)) << error.toStdString();
        CatchUp();
        QByteArray delivered;
        for (const TEmission& e : Emitted) {
            delivered += e.Bytes;
        }
        EXPECT_EQ(delivered.toHex().toStdString(), b.Bytes.toHex().toStdString());
        EXPECT_EQ(Player->Position(), b.Position);
        EXPECT_TRUE(Player->IsPaused());
    }
    EXPECT_EQ(restarts, 3);
}

// A run is stamped with the recorded time of the read its last byte came in, however the
// reads were handed on together.
TEST_F(SessionPlayback, TheTimeOfEachByteIsThatOfItsRead) {
    Play(Samples, 1);
    Player->Start();
    Player->StepForward();
    Player->StepForward();  // five reads in two emissions
    const struct {
        qint64 Byte;
        microseconds Time;
    } bytes[] = {{0, 0us},    {4, 0us},    {5, 100ms},  {10, 100500us}, {11, 100500us},
                 {12, 101ms}, {14, 101ms}, {15, 102ms}, {19, 102ms},    {20, microseconds(-1)}};
    for (const auto& b : bytes) {
        EXPECT_EQ(Player->TimeOfByte(b.Byte), b.Time) << "byte " << b.Byte;
    }
}

// In position control the velocity chart is out of sight: a step goes to the next position.
TEST_F(SessionPlayback, StepsGoBySamplesOfTheChartsInView) {
    const struct {
        const char* Name;
        TSampleReads::TKinds Kinds;
        microseconds FirstStep;
    } cases[] = {
        {"all", {}, 101ms},
        {"the position", {false, true, false}, 200ms},
        {"the receiver", {false, false, true}, 102ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Play(Samples, 1);
        Player->StepBy(c.Kinds);
        Player->Start();
        Player->StepForward();
        EXPECT_EQ(Player->Position(), c.FirstStep);
    }
}

// A pause during a move used to stop its reads half-way (the window then waited for it for
// good), and a step during one finished it at once on the window's thread.
TEST_F(SessionPlayback, APauseOrAStepDuringAMoveLetsTheMoveFinishFirst) {
    Play(Samples, 1);
    Player->Start();
    QString error;
    ASSERT_TRUE(Player->Seek(101ms, error));
    Player->Pause();
    EXPECT_TRUE(WakeUp()->isActive()) << "the move's reads go on";
    Player->StepForward();
    EXPECT_TRUE(Emitted.empty()) << "nothing before the move's reads";
    CatchUp();
    EXPECT_EQ(Emitted, (std::vector<TEmission>{{QByteArray::fromHex("0400000004"
                                                                    "1000e803fb"
                                                                    "1001e803fa"),
                                                101ms},
                                               {QByteArray::fromHex("4301050641"), 102ms}}));
    EXPECT_EQ(Player->Position(), 102ms);
    EXPECT_TRUE(Player->IsPaused());
    EXPECT_FALSE(WakeUp()->isActive());
}

// A move forward goes on from where the play is: nothing is undone, nothing delivered twice.
TEST_F(SessionPlayback, AMoveForwardPlaysOnFromWhereThePlayIs) {
    Play(Samples, 1);
    int restarts = 0;
    QObject::connect(Player.get(), &TSessionPlayer::Restarted, [&restarts] { ++restarts; });
    Player->Start();
    Player->Pause();
    Player->StepForward();
    Emitted.clear();
    QString error;
    ASSERT_TRUE(Player->Seek(200ms, error));
    CatchUp();
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(Emitted, (std::vector<TEmission>{{QByteArray::fromHex("4301050641"
                                                                    "11012c013d"),
                                                200ms}}));
    EXPECT_EQ(Player->Position(), 200ms);
    // At the end, a move past it leaves the end shown.
    ASSERT_TRUE(Player->Seek(1h, error));
    CatchUp();
    EXPECT_TRUE(Ended);
    Emitted.clear();
    ASSERT_TRUE(Player->Seek(2h, error));
    CatchUp();
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(Emitted.empty());
    EXPECT_TRUE(Player->IsFinished());
}

// What a seek leaves delivered is what a straight play delivers up to the same time: the rx
// bytes in order, with the recorded time of the last. Back, from the top again; forward, on.
TEST_F(SessionPlayback, ASeekDeliversEveryReadUpToItsTimeAndPlaysOnFromThere) {
    const struct {
        const char* Name;
        microseconds To;
        bool Restarts;
        QByteArray Bytes;  // delivered by the seek
        microseconds Position;
        bool Ended;
    } cases[] = {
        {"the start", 0us, true, QByteArray::fromHex("0400000004"), 0us, false},
        {"before the start", -1us, true, {}, 0us, false},
        {"a read's time", 100ms, true, QByteArray::fromHex("04000000041000"), 100ms, false},
        {"mid-packet", 150ms, true, QByteArray::fromHex("04000000041000"), 150ms, false},
        {"the play's time", 500ms, false, {}, 500ms, false},
        {"the end", 1s, false, QByteArray::fromHex("2c013d"), 1s, true},
        {"past the end", 1h, false, QByteArray::fromHex("2c013d"), 1s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Play(Recording, 1);
        Time.Now = 0s;
        Player->Start();
        Time.Now = 500ms;  // a straight play got this far first
        Player->PlayDue();
        Emitted.clear();
        Ended = false;
        int restarts = 0;
        QObject::connect(Player.get(), &TSessionPlayer::Restarted, [&restarts] { ++restarts; });
        QString error;
        ASSERT_TRUE(Player->Seek(c.To, error)) << error.toStdString();
        EXPECT_TRUE(Emitted.empty()) << "nothing comes from inside Seek";
        CatchUp();
        EXPECT_EQ(restarts, c.Restarts ? 1 : 0);
        QByteArray delivered;
        for (const TEmission& e : Emitted) {
            delivered += e.Bytes;
        }
        EXPECT_EQ(delivered, c.Bytes);
        EXPECT_EQ(Player->Position(), c.Position);
        EXPECT_EQ(Ended, c.Ended);
        if (!c.Ended) {
            // The play goes on at the recorded pace from the time sought.
            Emitted.clear();
            Time.Now += 1s;
            Player->PlayDue();
            ASSERT_FALSE(Emitted.empty());
            EXPECT_EQ(Emitted.back().RecordedAt, 1s);
        }
    }
}

TEST_F(SessionPlayback, TimesThatGoBackPlayAtOnceAndMarkersAreToldInTheirPlace) {
    Play("0.500000 rx 01\n# mark 0.6 here\n0.200000 rx 02\n0.700000 rx 03\n",
         TSessionPlayer::AsFastAsPossible);
    std::vector<std::string> markers;
    QObject::connect(Player.get(), &TSessionPlayer::MarkerPassed,
                     [&](microseconds at, const QString& note) {
                         markers.push_back(std::to_string(at.count()) + " " + note.toStdString() +
                                           " after " + std::to_string(Emitted.size()));
                     });
    Player->Start();
    ASSERT_TRUE(WaitUntil([&] { return Ended; }));
    EXPECT_EQ(Emitted, (std::vector<TEmission>{{QByteArray::fromHex("01"), 500ms},
                                               {QByteArray::fromHex("02"), 600ms},
                                               {QByteArray::fromHex("03"), 700ms}}));
    EXPECT_EQ(markers, std::vector<std::string>{"600000 here after 1"});
    EXPECT_EQ(Player->TxEvents(), 0);
}

}  // namespace

namespace {

// The link's own framing of a read: whether a sample's packet ends in it.
bool LinkFramesASample(TReceiveWindow& window, const QByteArray& read) {
    bool sample = false;
    for (const char byte : read) {
        window.Slide(uint8_t(byte));
        if (window.Test() == TLinkStatus::Packet) {
            const Packet p = window.AsPacket();
            const bool motion = (p.Command == 0x10 || p.Command == 0x11) && p.Parameter1 == 1;
            const bool receiver = p.Command == 0x43 && (p.Parameter1 == 1 || p.Parameter1 == 2);
            sample = sample || motion || receiver;
        }
    }
    return sample;
}

}  // namespace

// The steps' framing is written for speed; it must find the packets the link finds, through
// corrupted bytes, stray bytes and packets split across reads.
TEST(SampleReads, FindTheSamplesTheLinksFramingFinds) {
    std::mt19937 random(7);
    TSampleReads steps;
    TReceiveWindow link;
    int samples = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray read;
        const int packets = int(random() % 3);
        for (int k = 0; k < packets; ++k) {
            const int commands[] = {0x10, 0x11, 0x43, 0x09, 0x12};
            const auto packet = Packet::Make(commands[random() % 5], int(random() % 4),
                                             int(random() % 256), int(random() % 256))
                                    .Bytes();
            read.append(reinterpret_cast<const char*>(packet.data()), 5);
        }
        if (random() % 4 == 0 && !read.isEmpty()) {
            read[qsizetype(random() % read.size())] = char(random());  // a corrupted byte
        }
        if (random() % 5 == 0) {
            read.insert(qsizetype(random() % (read.size() + 1)), char(random()));  // a stray one
        }
        // Split at random, as the port's reads fall.
        const qsizetype cut = read.isEmpty() ? 0 : qsizetype(random() % read.size());
        for (const QByteArray& part : {read.left(cut), read.mid(cut)}) {
            const bool expected = LinkFramesASample(link, part);
            ASSERT_EQ(steps.Take(part), expected) << "read " << i << ": " << part.toHex(' ').data();
            samples += expected;
        }
    }
    EXPECT_GT(samples, 1000) << "the stream holds samples";
}
