// The acquisition without a window: the packet-mode switch and the triggers, the telemetry the
// station hands over drawn into the memo by roll and by triggered frames, the comms frame, and
// the CSV file written from the memo and read back byte for byte.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "acquisition/CsvFile.h"
#include "files/AnsiText.h"
#include "files/WholeFile.h"
#include "rover/ReceiverMaths.h"
#include "support/FileBytes.h"
#include "support/PacketBytes.h"
#include "support/StationOnMemory.h"

namespace {

// The station streaming, with the trigger `trigger`.
struct TAcquiring : TStationOnMemory {
    explicit TAcquiring(TAcquisition::TTrigger trigger = TAcquisition::TriggerRoll) {
        Acquisition.SetTrigger(trigger);
        Acquisition.Start();
        // Start writes a packet of its own; taking it here leaves the port empty for the test.
        Port->TakeWritten();
    }

    // A reference sample, then its actual value, as the rover streams them on the Control page.
    void VelocityPair(int16_t reference, int16_t actual) {
        // The second argument tells the pair's halves apart, 0 for the reference and 1 for the
        // actual value. The reference must go first, since the actual value is what completes a
        // pair.
        Dispatch(Packet::MakeValue(0x10, 0, reference), TStationPage::Control);
        Dispatch(Packet::MakeValue(0x10, 1, actual), TStationPage::Control);
    }
    void PositionPair(int16_t reference, int16_t actual) {
        Dispatch(Packet::MakeValue(0x11, 0, reference), TStationPage::Control);
        Dispatch(Packet::MakeValue(0x11, 1, actual), TStationPage::Control);
    }
    // A rolled memo ends in a line break; skipping empty parts keeps that from counting as one
    // more line.
    QStringList MemoLines() { return Acquisition.Memo().Text().split('\n', Qt::SkipEmptyParts); }

    TAcquisition& Acquisition = Station.Acquisition;
};

}  // namespace

// ---- Streaming ----

TEST(AcquisitionStart, AsksForSynchronousModeArmsBothTriggersAndKeepsTheMemo) {
    TStationOnMemory s;
    TAcquisition& a = s.Station.Acquisition;
    // Each trigger is put in a different state other than Armed, so that finding both Armed
    // afterwards can only be the work of Start.
    a.VelocityGraph().TriggerState = TMyGraph::Complete;
    a.PositionGraph().TriggerState = TMyGraph::Capturing;
    a.Memo().SetText("1,1");
    a.Start();
    EXPECT_EQ(s.Port->TakeWritten(), Bytes({0x8A, 0x02, 0x01, 0x00, 0x89}));
    EXPECT_TRUE(s.Station.Rover.SynchronousMode());
    EXPECT_EQ(a.VelocityGraph().TriggerState, TMyGraph::Armed);
    EXPECT_EQ(a.PositionGraph().TriggerState, TMyGraph::Armed);
    EXPECT_EQ(a.Memo().Text(), "1,1");

    a.Stop();
    // Stop sends the same packet as Start but with 0 in place of 1 as its third byte.
    EXPECT_EQ(s.Port->TakeWritten(), WireOf({P(0x8A, 2, 0, 0)}));
    EXPECT_FALSE(s.Station.Rover.SynchronousMode());
}

TEST(AcquisitionStart, TelemetryIsKeptButNotDrawnWhileTheRoverIsNotStreaming) {
    TStationOnMemory s;
    TAcquisition& a = s.Station.Acquisition;
    a.Memo().SetText("kept");
    s.Dispatch(P(0x10, 0, 5, 0), TStationPage::Control);
    s.Dispatch(P(0x10, 1, 6, 0), TStationPage::Control);
    s.Dispatch(P(0x11, 0, 7, 0), TStationPage::Control);
    s.Dispatch(P(0x11, 1, 8, 0), TStationPage::Control);
    // The station has stored the value although the acquisition drew nothing: both write indexes
    // stay at 0 and the memo keeps its text.
    EXPECT_EQ(s.Station.Rover.LastValue(TMotionQuantity::Position), 8);
    EXPECT_EQ(a.VelocityGraph().WriteIndex, 0);
    EXPECT_EQ(a.PositionGraph().WriteIndex, 0);
    EXPECT_EQ(a.Memo().Text(), "kept");
    EXPECT_TRUE(s.Port->TakeWritten().isEmpty());
}

// ---- Roll ----

TEST(AcquisitionRoll, APairSharesOneRingEntryAndBothGraphsWriteIntoOneMemo) {
    TAcquiring a;
    TMyGraph& graph = a.Acquisition.VelocityGraph();
    const int index = graph.WriteIndex;
    a.Dispatch(P(0x10, 0, 99, 0), TStationPage::Control);  // overwritten by the next reference
    a.Dispatch(P(0x10, 0, 120, 0), TStationPage::Control);
    // A reference alone does not move the write index, which is why the second one can replace the
    // 99 in the same entry.
    EXPECT_EQ(graph.WriteIndex, index);
    // The low byte comes first: 0xDD and 0xFF make 0xFFDD, which is -35 as a signed 16-bit number.
    a.Dispatch(P(0x10, 1, 0xDD, 0xFF), TStationPage::Control);  // -35

    EXPECT_EQ(graph.Trace1Samples[index], 120);
    EXPECT_EQ(graph.Trace2Samples[index], -35);
    EXPECT_EQ(graph.WriteIndex, (index + 1) % graph.PointCount);
    EXPECT_EQ(a.Acquisition.Memo().Text(), "120,-35\n");

    a.PositionPair(1, 2);
    EXPECT_EQ(a.Acquisition.Memo().Text(), "120,-35\n1,2\n");
}

TEST(AcquisitionRoll, TheMemoKeepsTheLastPointCountPairsOldestFirstAndSoDoesTheCsv) {
    TAcquiring a;
    a.Acquisition.VelocityGraph().SetPointCount(63);
    // Seventy pairs into 63 places push out the first seven, 0 to 6, so the oldest line left is
    // 7,-7.
    for (int i = 0; i < 70; ++i) {
        a.VelocityPair(i, -i);
    }
    const QString text = a.Acquisition.Memo().Text();
    EXPECT_EQ(text.count('\n'), 63);
    EXPECT_TRUE(text.startsWith("7,-7\n"));
    EXPECT_TRUE(text.endsWith("\n69,-69\n"));

    const QByteArray csv = a.Acquisition.CsvBytes();
    EXPECT_EQ(csv.count("\r\n"), 63);
    EXPECT_TRUE(csv.startsWith("7,-7\r\n"));
    EXPECT_TRUE(csv.endsWith("\r\n69,-69\r\n"));
}

TEST(AcquisitionRoll, AMemoLongerThanThePointCountKeepsItsLength) {
    TAcquiring a;
    a.Acquisition.VelocityGraph().SetPointCount(63);
    QStringList typed;
    for (int i = 0; i < 70; ++i) {
        typed << QString("%1,%1").arg(-i);
    }
    // The text has to be set after the point count, because a new point count empties the memo.
    a.Acquisition.Memo().SetText(typed.join('\n'));
    // Each rolled pair pushes out one line from the top. Five pairs remove the lines for 0 to -4,
    // so the memo starts at -5,-5 and still has 70 lines, not the 63 of the point count.
    for (int i = 0; i < 5; ++i) {
        a.VelocityPair(1, 2);
    }
    const QStringList lines = a.MemoLines();
    EXPECT_EQ(lines.size(), 70);
    EXPECT_EQ(lines.front(), "-5,-5");
    EXPECT_EQ(lines.back(), "1,2");
}

// ---- Triggered frames ----

TEST(AcquisitionAuto, TheReferenceUpdatesTheTriggerAndACompleteCaptureReplacesTheMemo) {
    TAcquiring a(TAcquisition::TriggerAuto);
    TMyGraph& graph = a.Acquisition.VelocityGraph();
    graph.SetPointCount(63);
    a.Acquisition.Memo().SetText("before");

    // A rising crossing of the mid-level (0) arms a capture; 56 samples later it completes.
    a.VelocityPair(-10, 0);
    // Only the reference half is sent, to show that the trigger acts on it without waiting for the
    // actual value. The pair before it put the reference below the mid-level, so that this one
    // rises through it.
    a.Dispatch(P(0x10, 0, 10, 0), TStationPage::Control);
    EXPECT_EQ(graph.TriggerState, TMyGraph::Capturing);
    a.Dispatch(P(0x10, 1, 0, 0), TStationPage::Control);
    int pairs = 0;
    // The memo's text is the sign of completion, as it stays \"before\" until a frame replaces it.
    // The limit of 60 ends the loop if no frame ever comes, and the count of 56 then fails.
    for (; pairs < 60 && a.Acquisition.Memo().Text() == "before"; ++pairs) {
        a.VelocityPair(10, 3);
    }
    EXPECT_EQ(pairs, 56);
    const QStringList lines = a.MemoLines();
    EXPECT_EQ(lines.size(), 63);
    EXPECT_EQ(lines.back(), "10,3");
    EXPECT_FALSE(lines.contains("before")) << "the frame replaces the memo";
    // The trigger is ready for the next frame without another call to Start.
    EXPECT_EQ(graph.TriggerState, TMyGraph::Armed);
}

TEST(AcquisitionScales, ANewPointCountEmptiesTheMemo) {
    for (int points : {63, 126, 251}) {
        TStationOnMemory s;
        TAcquisition& a = s.Station.Acquisition;
        for (TMyGraph* graph : {&a.VelocityGraph(), &a.PositionGraph(), &a.CommsGraph()}) {
            // The memo is filled again for each graph, so every one of the three is shown to empty
            // it by itself.
            a.Memo().SetText("typed\n");
            graph->SetPointCount(points);
            EXPECT_EQ(graph->PointCount, points);
            EXPECT_TRUE(a.Memo().Text().isEmpty()) << points;
        }
    }
}

// ---- Comms frame ----

TEST(CommsFrameDraw, DrawsOnlyWhenOnAndEachFrameReplacesTheMemo) {
    TStationOnMemory s;
    TAcquisition& a = s.Station.Acquisition;
    s.Dispatch(P(0x43, 11, 125, 0), TStationPage::Comms);
    a.SetCommsMessage(1);
    // This value arrives while the graph is off, yet it must be kept: the frame expected further
    // down is built from 125 and this 30.
    s.Dispatch(P(0x43, 1, 30, 0), TStationPage::Comms);
    EXPECT_TRUE(a.Memo().Text().isEmpty()) << "the comms graph is off at first";

    a.SetCommsGraphOn(true);
    a.Memo().SetText("typed\n");
    s.Dispatch(P(0x43, 5, 0, 0), TStationPage::Comms);  // no value, still a redraw
    // The phase is read back from the station, not written as a number, so the comparison covers
    // the drawing and the memo and takes the phase as the station has it.
    const auto frame = SynthesizeCommsFrame(1, {125, 30, s.Station.Rover.Channel(1).Phase}, {});
    const QStringList lines = a.Memo().Text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), CommsFramePairs);
    for (int i = 0; i < CommsFramePairs; ++i) {
        ASSERT_EQ(lines[i], QString("%1,%2").arg(frame[i].Message).arg(frame[i].Received)) << i;
    }
    EXPECT_EQ(a.CommsGraph().WriteIndex, 0);
}

TEST(CommsFrameDraw, NoMessageGivesAFlatTraceOne) {
    TStationOnMemory s;
    TAcquisition& a = s.Station.Acquisition;
    s.Dispatch(P(0x43, 11, 125, 0), TStationPage::Comms);
    s.Dispatch(P(0x43, 12, 200, 0), TStationPage::Comms);
    a.SetCommsGraphOn(true);
    a.SetCommsMessage(0);
    s.Dispatch(P(0x43, 1, 20, 5), TStationPage::Comms);
    s.Dispatch(P(0x43, 2, 0xF0, 9), TStationPage::Comms);
    const TMyGraph& graph = a.CommsGraph();
    // A graph that was never drawn could also have a flat first trace. Finding one sample of the
    // second trace that differs from its first shows that a frame was drawn.
    bool traceTwoMoves = false;
    for (int i = 0; i < CommsFramePairs; ++i) {
        ASSERT_EQ(graph.Trace1Samples[i], 0) << i;
        traceTwoMoves |= graph.Trace2Samples[i] != graph.Trace2Samples[0];
    }
    EXPECT_TRUE(traceTwoMoves);
}

// ---- The CSV file ----

TEST(AcquisitionCsv, TheFileIsTheMemoByteForByteWithCrLfAndTheTypedTextKept) {
    struct Case {
        const char* Says;
        QString Typed;
        int RolledPairs;
        QByteArray File;
    };
    // The first case has no break at its end and must not gain one. In the second the note has
    // none either, yet the first rolled pair must begin on a line of its own.
    const Case cases[] = {
        {"typed text in the ANSI code page", QString::fromUtf8("0,0\n12,3\n25,9\nnote: caf\u00e9"),
         0, "0,0\r\n12,3\r\n25,9\r\nnote: caf\xe9"},
        {"a typed note before the rolled lines", "note", 2, "note\r\n0,0\r\n1,-1\r\n"},
        {"an empty memo", "", 0, ""},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        TAcquiring a;
        a.Acquisition.Memo().SetText(c.Typed);
        for (int i = 0; i < c.RolledPairs; ++i) {
            a.VelocityPair(i, -i);
        }
        EXPECT_EQ(a.Acquisition.CsvBytes(), c.File);
        // The cases share one path and their files shrink from 27 bytes to 17 to none, so a write
        // that left old contents behind would fail the comparison.
        const QString path = dir.filePath("run.csv");
        QString reason;
        ASSERT_TRUE(WriteWholeFile(path, a.Acquisition.CsvBytes(), reason)) << reason.toStdString();
        EXPECT_EQ(FileBytes(path), c.File);
    }
}

// A last line typed without a break was saved with a CR LF the operator never typed.
TEST(CsvFileBytes, EveryBreakIsCrLfAndTheTextIsWindows1252) {
    // An existing CR LF must stay a single break, while a lone CR or LF becomes CR LF. The euro
    // sign is byte 0x80 in this code page, and a character outside it becomes one question mark,
    // even the emoji that QString holds as two units. The literal is split after \\x80 because the
    // digit 5 would otherwise be read as part of the escape.
    const std::pair<QString, QByteArray> cases[] = {
        {"", ""},
        {"0,0\n12,3\n25,9\n", "0,0\r\n12,3\r\n25,9\r\n"},
        {"0,0\n12,3\n25,9", "0,0\r\n12,3\r\n25,9"},
        {"a\r\nb\rc", "a\r\nb\r\nc"},
        {"\n", "\r\n"},
        {"a\n\nb", "a\r\n\r\nb"},
        {QString::fromUtf8("caf\u00e9 \u20ac5\n"),
         "caf\xe9 \x80"
         "5\r\n"},
        {QString::fromUtf8("\u65e5 \U0001F600!\n"), "? ?!\r\n"},
    };
    for (const auto& [memo, file] : cases) {
        EXPECT_EQ(CsvFileBytes(memo), file) << memo.toStdString();
    }
}

TEST(AnsiEncoder, RoundTripsEveryByteThroughTheDecoder) {
    for (int b = 0; b < 256; ++b) {
        // The length is given explicitly so that byte 0 makes a string of one character, not an
        // empty one. The loop also covers the few bytes to which Windows-1252 assigns no
        // character, and these must come back unchanged too.
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(byte)), byte) << b;
    }
}
