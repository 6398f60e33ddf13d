// The session file: the lines the writer makes, the cases the reader takes and refuses, and
// sessions written and read back byte for byte.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <random>
#include <string>
#include <vector>

#include "recording/SessionReader.h"
#include "recording/SessionWriter.h"
#include "support/FakeClock.h"
#include "support/FileBytes.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using std::chrono::nanoseconds;

constexpr TSessionDirection Rx = TSessionDirection::Rx;
constexpr TSessionDirection Tx = TSessionDirection::Tx;

// The length is passed along with the pointer, so zero bytes in the list are kept instead of
// ending the array. QByteArray copies the data, which it must: the list's own storage ends with
// the call.
QByteArray Bytes(std::initializer_list<uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(std::data(bytes)), qsizetype(bytes.size()));
}

QByteArray EveryByteValue() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        // From 128 on, the cast may give a negative char, but the bit pattern stays that of b, so
        // the array holds 00 to ff once each, in order.
        bytes.append(char(b));
    }
    return bytes;
}

// "00 01 ... ff"
QByteArray EveryByteValueText() {
    QByteArray text;
    for (int b = 0; b < 256; ++b) {
        // A space goes before each value but the first, and one-digit values get a leading zero:
        // 10 becomes "a" and then " 0a". The reader refuses a single digit, so without the padding
        // this text could not be read back.
        text += (b > 0 ? " " : "") + QByteArray::number(b, 16).rightJustified(2, '0');
    }
    return text;
}

// What the reader gave: the events up to the end, or the error that stopped it.
struct TReadBack {
    bool Opened = false;
    // Events read before an error stay here, so a case can check both what came through and what
    // stopped it.
    std::vector<TSessionEvent> Events;
    QString Error;
};

// Opens a reader of its own and calls Next until it tells of the end or an error. A file refused
// at the open comes back with Opened false, no events and the reader's message in Error.
TReadBack ReadSession(const QString& path) {
    TReadBack back;
    TSessionReader reader;
    back.Opened = reader.Open(path, back.Error);
    if (!back.Opened) {
        return back;
    }
    TSessionEvent event;
    for (;;) {
        switch (reader.Next(event, back.Error)) {
            case TSessionReader::TStep::Event:
                back.Events.push_back(event);
                // Goes on with the for loop around the switch; the other two steps return, so the
                // loop has no other way out.
                continue;
            case TSessionReader::TStep::End:
                // After a normal end Error is empty whatever the reader left in it, so the callers
                // can take any text there as a failure.
                back.Error.clear();
                return back;
            case TSessionReader::TStep::Error:
                return back;
        }
    }
}

// Gives the time in whole microseconds, not in the file's seconds: the line "1.5 rx 02" becomes
// "1500000 rx 02". A marker's bytes are its note and are shown as text in quotes; those of a read
// or write are shown in hex.
std::string Describe(const TSessionEvent& e) {
    if (e.Direction == TSessionDirection::Mark) {
        return std::to_string(e.Time.count()) + " mark \"" + e.Bytes.toStdString() + "\"";
    }
    return std::to_string(e.Time.count()) + (e.Direction == Rx ? " rx " : " tx ") +
           e.Bytes.toHex(' ').toStdString();
}

// Comparing these lines instead of the events makes a failed check print times and bytes that can
// be read.
std::vector<std::string> Describe(const std::vector<TSessionEvent>& events) {
    std::vector<std::string> lines;
    for (const TSessionEvent& e : events) {
        lines.push_back(Describe(e));
    }
    return lines;
}

class SessionFile : public ::testing::Test {
protected:
    // The same path each time: the cases of one test write over each other's file, so each has to
    // read its own result before the next one starts.
    QString Path() const { return Dir.filePath(QStringLiteral("session.txt")); }

    QTemporaryDir Dir;
    // Moves only when a test sets Now, so the times in the file can be compared exactly.
    TFakeClock Time;
};

// One read or write and its time since the clock read 5 s at the open.
struct TWriteCase {
    const char* Name;
    // Finer than the microseconds of the file, so that a case can show what happens to the rest:
    // 1'999'999 ns is 1999.999 us and must come out as 0.001999.
    nanoseconds At;
    TSessionDirection Direction;
    QByteArray Bytes;
    QByteArray Line;  // empty: no line
};

TEST_F(SessionFile, TheWriterWritesTheHeaderAndOneLinePerReadOrWrite) {
    const TWriteCase cases[] = {
        {"a packet read at the open", 0ns, Rx, Bytes({0x10, 0x00, 0xe8, 0x03, 0xfb}),
         "0.000000 rx 10 00 e8 03 fb"},
        {"a packet written", 12'345'678'000ns, Tx, Bytes({0x04, 0, 0, 0, 0x04}),
         "12.345678 tx 04 00 00 00 04"},
        {"time below a microsecond is cut, not rounded", 1'999'999ns, Rx, Bytes({0xff}),
         "0.001999 rx ff"},
        {"an hour and a microsecond", 3'600'000'001'000ns, Rx, Bytes({0x00}), "3600.000001 rx 00"},
        {"an empty read makes no line", 1s, Rx, QByteArray(), ""},
        {"every byte value in one read, lower-case hex", 2s, Rx, EveryByteValue(),
         "2.000000 rx " + EveryByteValueText()},
    };
    for (const TWriteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSessionWriter writer(Time.Clock());
        // Set after the writer is made and before the open, so the expected times hold only if the
        // writer counts from Open and not from its construction. A record at 17.345678 s on this
        // clock must then read 12.345678.
        Time.Now = 5s;
        QString reason;
        ASSERT_TRUE(writer.Open(Path(), reason)) << reason.toStdString();
        Time.Now = 5s + c.At;
        writer.Record(c.Direction, c.Bytes);
        // The writer gathers lines before it writes them, so the file is compared only after the
        // close.
        writer.Close();
        // For the empty read the header is the whole file expected: no line, not even one with a
        // time and no bytes.
        const QByteArray expected =
            "# dorvik session 1\n" + (c.Line.isEmpty() ? QByteArray() : c.Line + "\n");
        EXPECT_EQ(FileBytes(Path()), expected);
    }
}

// A file's text and what the reader makes of it.
struct TReadCase {
    const char* Name;
    QByteArray Text;
    std::vector<std::string> Events;  // as Describe gives them
    QString Error;                    // after "<file>: "; empty when none
};

// The reader's message for the session at `path` is "<file>: " and `expected`, or none.
void ExpectError(const QString& path, const QString& error, const QString& expected) {
    // An empty expectation is checked as such, because every message starts with an empty text and
    // the comparison below would then accept any error.
    if (expected.isEmpty()) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    } else {
        // Only the start is compared, so a case may leave out the explanation that follows the bad
        // field, such as which digits were expected.
        EXPECT_TRUE(error.startsWith(u'"' + path + QStringLiteral("\": ") + expected))
            << error.toStdString();
    }
}

// Writes the case's text at `path` and reads it back as the case says.
void ExpectReadAs(const QString& path, const TReadCase& c) {
    SCOPED_TRACE(c.Name);
    WriteFileBytes(path, c.Text);
    const TReadBack back = ReadSession(path);
    // Checked for the failing cases too: the events ahead of a bad line must have been given
    // before the error.
    EXPECT_EQ(Describe(back.Events), c.Events);
    ExpectError(path, back.Error, c.Error);
}

TEST_F(SessionFile, TheReaderTakesTheFormatPassesOverACutLastLineAndNamesTheLineOfAnyOtherFault) {
    const QByteArray header = "# dorvik session 1\n";
    const TReadCase cases[] = {
        {"a header alone", header, {}, {}},
        {"a header cut before its line feed", "# dorvik session 1", {}, {}},
        {"a header and a line with carriage returns",
         "# dorvik session 1\r\n0.5 rx 01\r\n",
         {"500000 rx 01"},
         {}},
        {"a packet split across two reads",
         header + "0.100000 rx 10 00\n0.100250 rx e8 03 fb\n",
         {"100000 rx 10 00", "100250 rx e8 03 fb"},
         {}},
        {"reads and writes in turn",
         header + "1.000000 tx 04 00 00 00 04\n1.010000 rx 09\n",
         {"1000000 tx 04 00 00 00 04", "1010000 rx 09"},
         {}},
        {"every byte value",
         header + "0.000001 rx " + EveryByteValueText() + "\n",
         {"1 rx " + EveryByteValueText().toStdString()},
         {}},
        {"whole seconds and fewer or more decimals",
         header + "2 rx 01\n1.5 rx 02\n0.1234569 rx 03\n",
         {"2000000 rx 01", "1500000 rx 02", "123456 rx 03"},
         {}},
        {"a last line cut mid-byte", header + "0.1 rx 10 00\n0.2 rx 10 0", {"100000 rx 10 00"}, {}},
        {"a last line cut after a whole byte",
         header + "0.1 rx 10\n0.2 rx 10 00",
         {"100000 rx 10"},
         {}},
        {"a last line cut in its time", header + "0.1 rx 10\n0.", {"100000 rx 10"}, {}},
        {"an empty file", "", {}, "line 1: not a dorvik session"},
        {"another first line", "0.1 rx 10\n", {}, "line 1: not a dorvik session"},
        {"another version", "# dorvik session 2\n0.1 rx 10\n", {}, "line 1: not a dorvik session"},
        {"a header cut short", "# dorvik sess", {}, "line 1: not a dorvik session"},
        {"bad hex", header + "0.1 rx 10\n0.2 rx 1g\n", {"100000 rx 10"}, "line 3: bad byte \"1g\""},
        {"upper-case hex", header + "0.2 rx FB\n", {}, "line 2: bad byte \"FB\""},
        {"three hex digits", header + "0.2 rx 100\n", {}, "line 2: bad byte \"100\""},
        {"two spaces between bytes", header + "0.2 rx 10  00\n", {}, "line 2: bad byte \"\""},
        {"a space at the end", header + "0.2 rx 10 \n", {}, "line 2: bad byte \"\""},
        {"an unknown direction", header + "0.2 ry 10\n", {}, "line 2: unknown direction \"ry\""},
        {"upper-case direction", header + "0.2 RX 10\n", {}, "line 2: unknown direction \"RX\""},
        {"no direction", header + "0.2\n", {}, "line 2: no direction"},
        {"no bytes", header + "0.2 rx\n", {}, "line 2: no bytes"},
        {"a negative time", header + "-0.2 rx 10\n", {}, "line 2: bad time \"-0.2\""},
        {"a point without decimals", header + "1. rx 10\n", {}, "line 2: bad time \"1.\""},
        {"decimals without seconds", header + ".5 rx 10\n", {}, "line 2: bad time \".5\""},
        {"an empty line",
         header + "0.1 rx 10\n\n0.2 rx 10\n",
         {"100000 rx 10"},
         "line 3: bad time \"\""},
        {"a bad last line that has its line feed",
         header + "0.1 rx 10\n0.2 rx 1\n",
         {"100000 rx 10"},
         "line 3: bad byte \"1\""},
        {"a long bad field is shown shortened",
         header + "0.1 rx " + QByteArray(40, 'z') + "\n",
         {},
         "line 2: bad byte \"zzzzzzzzzzzzzzzzzzzz...\""},
    };
    for (const TReadCase& c : cases) {
        ExpectReadAs(Path(), c);
    }
}

TEST_F(SessionFile, TheReaderGivesTheSystemsReasonForAFileItCannotOpen) {
    TSessionReader reader;
    QString error;
    EXPECT_FALSE(reader.Open(Dir.filePath(QStringLiteral("none.txt")), error));
    // The whole message is compared here, with the path in quotes and the system's own text after
    // the colon.
    EXPECT_EQ(error, u'"' + Dir.filePath(QStringLiteral("none.txt")) + u'"' +
                         QStringLiteral(": No such file or directory"));
}

TEST_F(SessionFile, ARecordedSessionReadsBackByteForByte) {
    // Long enough to cross the reader's chunks many times; telemetry packets split at random
    // places, as reads deliver them, between the program's writes, and now and then a read
    // of every byte value.
    std::mt19937 rng(7);
    std::vector<TSessionEvent> recorded;
    // Built up beside the writer's file by other means. The round trip alone would not show a
    // fault that the writer and the reader share.
    QByteArray text = "# dorvik session 1\n";
    TSessionWriter writer(Time.Clock());
    QString reason;
    ASSERT_TRUE(writer.Open(Path(), reason)) << reason.toStdString();
    for (int i = 0; i < 20000; ++i) {
        // Steps of less than 3 ms that are mostly not whole microseconds. The times must be cut
        // from the running total: two steps of 1500 ns give 1 and then 3 us, where adding up cut
        // steps would give 2.
        Time.Now += nanoseconds(rng() % 3'000'000);
        TSessionEvent event;
        // This is the clock's own reading, while the writer counts from its open. The two agree
        // because the clock was not moved before Open and starts at zero; setting it earlier in
        // this test would shift every expected time.
        event.Time = std::chrono::duration_cast<microseconds>(Time.Now);
        event.Direction = rng() % 8 == 0 ? Tx : Rx;
        if (i % 1000 == 0) {
            event.Bytes = EveryByteValue();
        } else {
            // One to nine bytes, never none: an empty read makes no line, and the lists compared
            // at the end would then differ in length. The random count is drawn once, when the
            // loop starts.
            for (int n = 1 + int(rng() % 9); n > 0; --n) {
                event.Bytes.append(char(rng()));
            }
        }
        writer.Record(event.Direction, event.Bytes);
        recorded.push_back(event);
        // The total stays under 60 s, where a double is far finer than a microsecond, so rounding
        // to six decimals gives back the exact count.
        text += QByteArray::number(double(event.Time.count()) / 1e6, 'f', 6) +
                (event.Direction == Rx ? " rx " : " tx ") + event.Bytes.toHex(' ') + "\n";
    }
    writer.Close();
    // Compared before reading back, so a failure here points to the writer and one further down to
    // the reader.
    EXPECT_EQ(FileBytes(Path()), text);
    const TReadBack back = ReadSession(Path());
    EXPECT_TRUE(back.Error.isEmpty()) << back.Error.toStdString();
    EXPECT_EQ(Describe(back.Events), Describe(recorded));
}

TEST_F(SessionFile, AReadLongerThanEveryBufferSurvivesTheRoundTrip) {
    // 200,000 bytes make a 600 kB line: more than the writer gathers between writes and more
    // than the reader's chunk, so both must grow for it.
    QByteArray huge(200'000, '\0');
    for (qsizetype i = 0; i < huge.size(); ++i) {
        // The cast keeps the low byte. As 7 is odd, the pattern runs through all 256 values before
        // it repeats, so a piece lost or moved at the edge of a buffer is likely to show.
        huge[i] = char(i * 7);
    }
    TSessionWriter writer(Time.Clock());
    QString reason;
    ASSERT_TRUE(writer.Open(Path(), reason));
    // A short record on each side of the long one shows that the order is kept and that reading
    // goes on properly after it.
    writer.Record(Tx, Bytes({0x04, 0, 0, 0, 0x04}));
    Time.Now = 1s;
    writer.Record(Rx, huge);
    writer.Record(Rx, Bytes({0x09}));
    writer.Close();
    const TReadBack back = ReadSession(Path());
    EXPECT_TRUE(back.Error.isEmpty()) << back.Error.toStdString();
    // Stops the test here if events are missing, as the lines below index into the list.
    ASSERT_EQ(back.Events.size(), 3u);
    EXPECT_EQ(back.Events[1].Bytes, huge);
    EXPECT_EQ(back.Events[2].Bytes, Bytes({0x09}));
}

// An endless input used to be read whole into memory: the reader stops one megabyte into a
// line without a line feed, wherever the line is.
TEST_F(SessionFile, ALineWithoutALineFeedInItsFirstMegabyteIsRefusedByItsNumber) {
    const QByteArray header = "# dorvik session 1\n";
    // One byte more than a line may have, and no line feed. The digits would do as the start of a
    // time, so it is the length that gets it refused.
    const QByteArray endless(TSessionReader::MaxLineLength + 1, '0');
    const TReadCase cases[] = {
        {"as the first line", endless, {}, "line 1: no line feed in its first 1048576 bytes"},
        {"after a line",
         header + "0.1 rx 10\n" + endless,
         {"100000 rx 10"},
         "line 3: no line feed"},
    };
    for (const TReadCase& c : cases) {
        ExpectReadAs(Path(), c);
    }
    QByteArray longest = header + "0.1 rx";
    // Adds a byte's three characters as long as the line stays within the bound, not counting the
    // header. From the 6 of "0.1 rx" it reaches 6 + 3 * 349523 = 1048575, one short of 1048576.
    while (longest.size() + 3 <= header.size() + qsizetype(TSessionReader::MaxLineLength)) {
        longest += " 10";
    }
    WriteFileBytes(Path(), longest + "\n");
    const TReadBack back = ReadSession(Path());
    EXPECT_TRUE(back.Error.isEmpty()) << back.Error.toStdString();
    ASSERT_EQ(back.Events.size(), 1u);
    // The same division, rounded down: (1048576 - 6) / 3 = 349523 bytes.
    EXPECT_EQ(back.Events[0].Bytes.size(), (TSessionReader::MaxLineLength - 6) / 3);
}

// The reader takes "rx " and "tx " at a glance and reads any other direction as the field it
// is; one letter and a space was once read as a two-letter field with its space.
TEST_F(SessionFile, ADirectionOfAnyOtherLengthIsNamedAsTheFieldItIs) {
    const QByteArray header = "# dorvik session 1\n";
    // A space after the time starts a direction field even if nothing follows, so "0.2 " has an
    // unknown direction "" where "0.2" alone has none. A tab does not separate fields: the
    // direction runs on to "tx\t10", and the message shows the tab as a backslash and a t. A
    // carriage return before the line feed is taken off first, which leaves "0.2 tx" with no
    // bytes.
    const TReadCase cases[] = {
        {"one letter", header + "0.2 r 10\n", {}, "line 2: unknown direction \"r\""},
        {"one letter at the end", header + "0.2 r\n", {}, "line 2: unknown direction \"r\""},
        {"three letters", header + "0.2 rxx 10\n", {}, "line 2: unknown direction \"rxx\""},
        {"two spaces before it", header + "0.2  rx 10\n", {}, "line 2: unknown direction \"\""},
        {"a space after the time", header + "0.2 \n", {}, "line 2: unknown direction \"\""},
        {"a tab after it", header + "0.2 tx\t10\n", {}, "line 2: unknown direction \"tx\\t10\""},
        {"nothing after it", header + "0.2 tx\r\n", {}, "line 2: no bytes"},
    };
    for (const TReadCase& c : cases) {
        ExpectReadAs(Path(), c);
    }
}

// A line that starts `before` bytes ahead of the edge of the reader's first read (the file's
// first BlockSize bytes) and what is read of it: the reader parses the lines where its reads
// put them, so a line cut by the edge must be joined before it is parsed, wherever it is cut.
struct TEdgeCase {
    const char* Name;
    QByteArray Line;
    std::vector<std::string> Events;  // of the line
    QString Error;                    // after "line <n>: "; empty when none
    // Set for the line without a line feed: anything written after it would become part of it.
    bool Last;                        // the file ends with the line
};

// Lines of "0.000000 rx 00" and one note, `bytes` in all (at least 2).
QByteArray Padding(qsizetype bytes, std::vector<std::string>& events) {
    const QByteArray line = "0.000000 rx 00\n";
    // Two bytes are kept back for the "#" and the line feed of the note, so the note always fits.
    // For 100 bytes: 98 / 15 gives 6 lines of 90 bytes, and the note takes the other 10 with 8 of
    // "x".
    const qsizetype lines = (bytes - 2) / line.size();
    QByteArray padding = line.repeated(lines);
    padding += "#" + QByteArray(bytes - padding.size() - 2, 'x') + "\n";
    // Replaces what the list held. The note gives no event, so there is one entry fewer than there
    // are lines.
    events.assign(size_t(lines), "0 rx 00");
    return padding;
}

TEST_F(SessionFile, ALineCutByTheEdgeOfAReadIsReadAsAWholeWhereverTheEdgeFalls) {
    const QByteArray header = "# dorvik session 1\n";
    const TEdgeCase cases[] = {
        {"a read", "12.345678 rx 10 00 e8 03 fb\n", {"12345678 rx 10 00 e8 03 fb"}, {}, false},
        {"a carriage return and its line feed",
         "1.5 tx 04 00\r\n",
         {"1500000 tx 04 00"},
         {},
         false},
        {"a marker", "# mark 2.5 step one\n", {"2500000 mark \"step one\""}, {}, false},
        {"a note", "# on the bench\n", {}, {}, false},
        {"a bad byte", "0.2 rx 10 1g 00\n", {}, "bad byte \"1g\"", false},
        {"a bad time", "0.2x rx 10\n", {}, "bad time \"0.2x\"", false},
        {"a cut last line", "0.3 rx 10 00 e", {}, {}, true},
    };
    const qsizetype edge = qsizetype(TSessionReader::BlockSize);
    for (const TEdgeCase& c : cases) {
        // From 0, where the line starts right at the edge, to its full length, where it ends
        // there; each place between cuts it once, also between a carriage return and its line
        // feed.
        for (qsizetype before = 0; before <= c.Line.size(); ++before) {
            SCOPED_TRACE(::testing::Message() << c.Name << ", " << before << " bytes before");
            std::vector<std::string> events;
            const QByteArray padding = Padding(edge - before - header.size(), events);
            const qint64 line = 1 + qint64(events.size()) + 2;
            events.insert(events.end(), c.Events.begin(), c.Events.end());
            QByteArray text = header + padding + c.Line;
            if (!c.Last) {
                // A line after the one at the edge shows that the reader goes on at the right
                // place. After an error it must not be read, so it is expected only for the good
                // lines.
                text += "99 rx ff\n";
                if (c.Error.isEmpty()) {
                    events.push_back("99000000 rx ff");
                }
            }
            // Checks the padding's arithmetic: if the line started elsewhere, the edge would not
            // cut it where the trace says, and the case would prove nothing.
            ASSERT_EQ(text.indexOf(c.Line), edge - before);
            ExpectReadAs(
                Path(), {c.Name, text, events,
                         c.Error.isEmpty() ? QString()
                                           : QStringLiteral("line %1: %2").arg(line).arg(c.Error)});
        }
    }
}

// A line of 1.5 MB with its line feed used to be taken when a read happened to bring the line
// feed in with its first megabyte, and refused otherwise: the bound is the same for every line.
TEST_F(SessionFile, ALineIsTakenUpToAMegabyteAndRefusedBeyondItHoweverTheReadsFall) {
    const QByteArray header = "# dorvik session 1\n";
    const qsizetype bound = qsizetype(TSessionReader::MaxLineLength);
    // "0.10 rx 10 10 ...": 7 bytes and 3 a byte, a megabyte in all.
    const qsizetype boundBytes = (bound - 7) / 3;
    const QByteArray atBound = "0.10 rx" + QByteArray(" 10").repeated(boundBytes);
    ASSERT_EQ(atBound.size(), bound);
    // Replacing the four characters of "0.10" moves the length by one: "0.1" gives a byte less,
    // which the carriage return fills up again, so it counts towards the bound; "0.100" gives a
    // byte more and is refused. The bound comes before the rule for a cut last line: one of
    // exactly a megabyte is passed over, one a byte longer is an error.
    const struct {
        const char* Name;
        QByteArray Text;
        // Sizes are enough here, and a failure then prints a few numbers instead of a megabyte of
        // hex.
        std::vector<qsizetype> Bytes;  // of each event read
        QString Error;                 // after "<file>: "; empty when none
    } cases[] = {
        {"a line of a megabyte", header + atBound + "\n", {boundBytes}, {}},
        {"a line of a megabyte and a carriage return",
         header + "0.1" + atBound.mid(4) + "\r\n0.2 rx 10\n",
         {boundBytes, 1},
         {}},
        {"a line of a megabyte and a byte",
         header + "0.100" + atBound.mid(4) + "\n",
         {},
         "line 2: no line feed in its first 1048576 bytes"},
        {"a line of 1.5 MB",
         header + atBound + QByteArray(" 10").repeated(bound / 6) + "\n0.2 rx 10\n",
         {},
         "line 2: no line feed in its first 1048576 bytes"},
        {"a cut last line of a megabyte", header + "0.1 rx 10\n" + atBound, {1}, {}},
        {"a cut last line of a megabyte and a byte",
         header + "0.1 rx 10\n0.100" + atBound.mid(4),
         {1},
         "line 3: no line feed in its first 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFileBytes(Path(), c.Text);
        const TReadBack back = ReadSession(Path());
        std::vector<qsizetype> bytes;
        for (const TSessionEvent& event : back.Events) {
            bytes.push_back(event.Bytes.size());
        }
        EXPECT_EQ(bytes, c.Bytes);
        ExpectError(Path(), back.Error, c.Error);
    }
}

// Opening a FIFO nothing writes to used to wait forever.
TEST_F(SessionFile, AFifoThatNothingWritesToIsRefusedAfterTheWait) {
    const QString fifo = Dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TSessionReader reader;
    QString error;
    QElapsedTimer waited;
    waited.start();
    // The third argument is the longest wait for a writer; the message must give it in seconds,
    // 200 ms as 0.2 s.
    EXPECT_FALSE(reader.Open(fifo, error, 200ms));
    // Far above the 200 ms asked for, so a busy machine does not fail the test.
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_EQ(error, u'"' + fifo +
                         QStringLiteral("\": nothing was written to this FIFO in 0.2 s (no "
                                        "program writes to it)"));
}

TEST_F(SessionFile, MarkersAreWrittenAsOneLineOfTheirNoteAndReadBackInTheirPlace) {
    const struct {
        const char* Name;
        // Each line break or control byte becomes a space of its own, so "\r\x1b" leaves two. The
        // long note is 199 + 2 = 201 bytes in UTF-8, and the last character goes as a whole, since
        // half of it would not be valid text.
        QString Note;
        QByteArray Line;
    } cases[] = {
        {"a note", QStringLiteral("step at 42"), "# mark 1.500000 step at 42"},
        {"no note", QString(), "# mark 1.500000"},
        {"blanks around the note go", QStringLiteral("  x  "), "# mark 1.500000 x"},
        {"line breaks and control bytes become spaces", QStringLiteral("a\nb\r\x1b[2Jc"),
         "# mark 1.500000 a b  [2Jc"},
        {"UTF-8", QStringLiteral("Schritt \u00fc"), "# mark 1.500000 Schritt \xc3\xbc"},
        {"a long note is cut between characters", QString(199, u'a') + QStringLiteral("\u00fc"),
         "# mark 1.500000 " + QByteArray(199, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSessionWriter writer(Time.Clock());
        // The case before left the clock at 1.5 s.
        Time.Now = 0s;
        QString reason;
        ASSERT_TRUE(writer.Open(Path(), reason));
        writer.Record(Rx, Bytes({0x09}));
        Time.Now = 1500ms;
        writer.Mark(c.Note);
        // At the same time as the marker, so it is the order of the calls, not the time, that puts
        // this line after it.
        writer.Record(Rx, Bytes({0x0a}));
        writer.Close();
        EXPECT_EQ(FileBytes(Path()),
                  "# dorvik session 1\n0.000000 rx 09\n" + c.Line + "\n1.500000 rx 0a\n");
        const TReadBack back = ReadSession(Path());
        ASSERT_EQ(back.Events.size(), 3u) << back.Error.toStdString();
        EXPECT_EQ(back.Events[1].Direction, TSessionDirection::Mark);
        EXPECT_EQ(back.Events[1].Time, 1500ms);
        // "# mark 1.500000 " is 16 characters, and the rest is the note. Without a note the line
        // has 15, and mid gives an empty array, as the reader must.
        EXPECT_EQ(back.Events[1].Bytes, c.Line.mid(16));
    }
}

TEST_F(SessionFile, TheReaderPassesOverNotesAndReadsMarkersWithOrWithoutTheirNote) {
    const QByteArray header = "# dorvik session 1\n";
    // The word "mark" has to end there for the line to be a marker: "# marker 1" is passed over as
    // a note. Once it is a marker its time is required, so "# mark" alone is an error and not a
    // note, and "1,5" is refused for its comma.
    const TReadCase cases[] = {
        {"a note for people",
         header + "# recorded on the test bench\n0.1 rx 10\n",
         {"100000 rx 10"},
         {}},
        {"a line that only starts like a marker",
         header + "# marker 1\n0.1 rx 10\n",
         {"100000 rx 10"},
         {}},
        {"a marker with a note",
         header + "0.1 rx 10\n# mark 0.2 step\n",
         {"100000 rx 10", "200000 mark \"step\""},
         {}},
        {"a marker without a note", header + "# mark 0.2\r\n", {"200000 mark \"\""}, {}},
        {"a marker without a time", header + "# mark\n", {}, "line 2: bad marker time \"\""},
        {"a marker with a bad time",
         header + "# mark 1,5 x\n",
         {},
         "line 2: bad marker time \"1,5\""},
    };
    for (const TReadCase& c : cases) {
        ExpectReadAs(Path(), c);
    }
}

}  // namespace
