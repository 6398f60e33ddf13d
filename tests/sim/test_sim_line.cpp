// The simulated rover's line: the 115200 baud pace, line-rate streaming, injected faults
// (repeatable from their seed) and hang-ups, all on a simulated clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/RoverLine.h"

namespace {

const Packet Greeting = Packet::Make(0x04, 0, 0, 0);
// Bit 0x80 asks for an acknowledge, so the answer is three packets before the telemetry.
const Packet Synchronous = Packet::Make(0x8A, 2, 1, 0);

// Drives the line on a simulated clock the way the host does and collects every byte.
struct TLineRun {
    explicit TLineRun(const TRoverSimOptions& options) : Line(options) {}

    // Delivers the whole packet at the present time without moving the clock, so several requests
    // can arrive at the same moment.
    void Hear(const Packet& p) {
        const auto bytes = p.Bytes();
        Line.Receive(bytes.data(), bytes.size(), Now);
    }
    void RunUntil(TSimTime end) {
        while (Now < end) {
            // Advance comes first, so bytes produced at this instant are queued before those due
            // are collected.
            Line.Advance(Now);
            for (const TLineByte& b : Line.TakeDue(Now)) {
                Sent.push_back(b);
            }
            // Jumps to whichever comes first, the next event or the next due byte. At least one
            // tick is added so the loop cannot stand still, and the jump is cut at end. What falls
            // exactly on end is left for a later call.
            Now = std::min(end, std::max(Now + 1, std::min(Line.NextEvent(Now), Line.NextDue())));
        }
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes;
        for (const TLineByte& b : Sent) {
            bytes.push_back(b.Byte);
        }
        return bytes;
    }

    TRoverLine Line;
    TSimTime Now = 0;
    std::vector<TLineByte> Sent;
};

// The most bytes that fell due within any window of one second.
size_t BusiestSecond(const std::vector<TLineByte>& sent) {
    // A window sliding over the bytes, which must be in order of their due times. It shrinks from
    // the front while its ends are a full second apart: with bytes due at 0, 0.5 and 1 s, the last
    // one pushes out the first and the result is 2. An empty list gives 0.
    size_t most = 0;
    size_t first = 0;
    for (size_t last = 0; last < sent.size(); ++last) {
        while (sent[last].Due - sent[first].Due >= SimSecond) {
            ++first;
        }
        most = std::max(most, last - first + 1);
    }
    return most;
}

TEST(SimLine, BytesLeaveOneByteTimeApartAtMost115200Baud) {
    TLineRun run{TRoverSimOptions{}};
    run.Hear(Greeting);
    run.RunUntil(10 * SimMillisecond);
    ASSERT_EQ(run.Sent.size(), 60u);  // the version and the state, twelve packets
    // The request is heard at time 0, and even the first byte needs its full time on the line
    // before it is due.
    EXPECT_EQ(run.Sent.front().Due, ByteTime);
    for (size_t i = 1; i < run.Sent.size(); ++i) {
        EXPECT_EQ(run.Sent[i].Due - run.Sent[i - 1].Due, ByteTime) << i;
    }
}

TEST(SimLine, LineRateStreamsTwoThousandThreeHundredFourPacketsPerSecond) {
    TRoverSimOptions options;
    options.LineRate = true;
    TLineRun run{options};
    run.Hear(Synchronous);
    run.RunUntil(3 * SimSecond);
    // At 11520 bytes a second and five bytes a packet, the line holds 2304 packets.
    EXPECT_LE(BusiestSecond(run.Sent), 11520u);
    const auto packets = std::count_if(run.Sent.begin(), run.Sent.end(), [](const TLineByte& b) {
        // Only the second of the three seconds is counted, which leaves out the answers at the
        // start. One limit is open and the other closed, so a packet ending right on a boundary
        // belongs to one second only.
        return b.EndsPacket && b.Due > SimSecond && b.Due <= 2 * SimSecond;
    });
    EXPECT_NEAR(packets, 2304, 1);
}

TEST(SimLine, EveryPacketEndIsMarkedForTheWriteTimestamps) {
    TLineRun run{TRoverSimOptions{}};
    run.Hear(Synchronous);
    run.RunUntil(SimSecond);
    const auto ends = std::count_if(run.Sent.begin(), run.Sent.end(),
                                    [](const TLineByte& b) { return b.EndsPacket; });
    // Holds only if no packet is cut at the end of the run and each fifth byte carries the mark.
    EXPECT_EQ(static_cast<size_t>(ends) * 5, run.Sent.size());
    EXPECT_TRUE(run.Sent.back().EndsPacket);
    // The marked byte carries the whole packet along; its own value must be that packet's
    // checksum, the fifth byte.
    EXPECT_EQ(run.Sent.back().Whole.Bytes()[4], run.Sent.back().Byte);
}

// --- Faults ------------------------------------------------------------------------------

std::vector<uint8_t> StreamWith(const TRoverSimOptions& options) {
    // Both requests arrive at time 0, so two runs differ only through the options. This is what
    // makes their bytes comparable.
    TLineRun run{options};
    run.Hear(Greeting);
    run.Hear(Synchronous);
    run.RunUntil(SimSecond);
    return run.Bytes();
}

TEST(SimLine, EachFaultRepeatsFromItsSeedAndChangesWithAnother) {
    const std::vector<uint8_t> clean = StreamWith(TRoverSimOptions{});
    struct TCase {
        const char* Name;
        double TRoverSimOptions::*Rate;
    };
    // Pointers to members let one loop set each rate in turn. The options are built anew for each
    // case, so only one kind of fault is active at a time.
    for (const TCase c : {TCase{"corrupt", &TRoverSimOptions::CorruptRate},
                          TCase{"drop", &TRoverSimOptions::DropRate},
                          TCase{"insert", &TRoverSimOptions::InsertRate}}) {
        TRoverSimOptions options;
        options.*c.Rate = 0.01;
        options.Seed = 7;
        const auto first = StreamWith(options);
        EXPECT_EQ(first, StreamWith(options)) << c.Name;
        EXPECT_NE(first, clean) << c.Name;
        // Everything but the seed stays the same, so a difference can only come from it.
        options.Seed = 8;
        EXPECT_NE(first, StreamWith(options)) << c.Name;
    }
}

TEST(SimLine, FaultRatesAreRoughlyThoseAskedFor) {
    const size_t clean = StreamWith(TRoverSimOptions{}).size();
    TRoverSimOptions options;
    options.DropRate = 0.05;
    const double dropped = 1.0 - static_cast<double>(StreamWith(options).size()) / clean;
    // The stream is about 5000 bytes long, so a rate of 0.05 hits around 250 of them and the
    // margin of 0.01 is about 50 bytes.
    EXPECT_NEAR(dropped, 0.05, 0.01);
    // Back to the defaults, or the earlier rate would add its faults to the next measurement.
    options = {};
    options.InsertRate = 0.05;
    const double inserted = static_cast<double>(StreamWith(options).size()) / clean - 1.0;
    EXPECT_NEAR(inserted, 0.05, 0.01);
    options = {};
    options.CorruptRate = 0.05;
    const auto corrupted = StreamWith(options);
    const auto original = StreamWith(TRoverSimOptions{});
    // Corruption changes bytes without adding or removing any. The comparison by index below
    // depends on equal lengths.
    ASSERT_EQ(corrupted.size(), original.size());
    size_t changed = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        changed += corrupted[i] != original[i] ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(changed) / original.size(), 0.05, 0.01);
}

TEST(SimLine, ASilentRoverSendsNothingYetActs) {
    TRoverSimOptions options;
    options.Silent = true;
    TLineRun run{options};
    run.Hear(Greeting);
    run.Hear(Synchronous);
    run.RunUntil(SimSecond);
    EXPECT_TRUE(run.Sent.empty());
    // The command must have taken effect although its acknowledge was never sent.
    EXPECT_TRUE(run.Line.Firmware().Synchronous());
}

TEST(SimLine, AHangUpDropsEverythingUntilTheLineComesBack) {
    TRoverSimOptions options;
    options.HangUpAfter = 500 * SimMillisecond;
    options.HangUpFor = 200 * SimMillisecond;
    TLineRun run{options};
    run.Hear(Synchronous);
    run.RunUntil(2 * SimSecond);
    // One cycle is 500 ms up and 200 ms down. So 600 ms is in the gap, 700 ms starts the next
    // cycle, and 1250 ms is 550 ms into the second one, down again.
    EXPECT_TRUE(run.Line.IsUp(0));
    EXPECT_FALSE(run.Line.IsUp(600 * SimMillisecond));
    EXPECT_TRUE(run.Line.IsUp(700 * SimMillisecond));
    EXPECT_FALSE(run.Line.IsUp(1250 * SimMillisecond));
    for (const TLineByte& b : run.Sent) {
        // Folds the due time into its cycle: a byte due at 1100 ms is at 400 ms and allowed, one
        // at 1250 ms would be at 550 ms and fail.
        const TSimTime inCycle = b.Due % (700 * SimMillisecond);
        // A byte already on its way when the line dies may finish within its byte time.
        EXPECT_TRUE(inCycle < 500 * SimMillisecond + ByteTime) << b.Due;
    }
    // Nothing is heard while hung up.
    run.Now = 600 * SimMillisecond;
    const auto before = run.Sent.size();
    run.Line.Receive(Greeting.Bytes().data(), 5, run.Now);
    run.Line.Advance(run.Now);
    // Looks 1 ms ahead, more than ten byte times, so the start of an answer would already be due
    // if the greeting had been heard.
    EXPECT_TRUE(run.Line.TakeDue(run.Now + SimMillisecond).empty());
    EXPECT_EQ(run.Sent.size(), before);
}

}  // namespace
