// The index of a session, built in one pass when it is opened: its length, its markers, and
// where its times go back or leave long gaps.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "recording/SessionIndex.h"
#include "support/FileBytes.h"

namespace {

using namespace std::chrono_literals;

// Writes small session files, indexes them with IndexSession and checks the totals, markers and
// line numbers it returns. Lines are counted from 1 with the header as the first. One file has odd
// times and an unfinished last line, which are tolerated; the other has a malformed line, which
// ends the index but keeps what was gathered before it.
TEST(SessionIndex, TellsTheLengthTheMarkersAndTheTimesThatMisbehave) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.session"));
    WriteFileBytes(path,
                   "# dorvik session 1\n"
                   "0.100000 tx 04 00 00 00 04\n"
                   "0.200000 rx 09\n"
                   "# mark 0.250000 first step\n"
                   "0.150000 rx 0a\n"   // goes back: line 5
                   "# mark 0.300000\n"  // no note
                   "7200.5 rx 0b\n"     // two hours later: line 7
                   "# mark 7200.6 third\n"
                   "7201.0 rx 0c 0");  // cut short, passed over
    const TSessionIndex index = IndexSession(path);
    EXPECT_TRUE(index.Error.isEmpty()) << index.Error.toStdString();
    // The latest time is that of the third marker, 7200.6 s; the unfinished line at 7201.0 doesn't
    // extend it.
    EXPECT_EQ(index.Duration, 7200600ms);
    EXPECT_EQ(index.RxEvents, 3);
    EXPECT_EQ(index.TxEvents, 1);
    ASSERT_EQ(index.Markers.size(), 3u);
    EXPECT_EQ(index.Markers[0].Time, 250ms);
    EXPECT_EQ(index.Markers[0].Note, "first step");
    EXPECT_EQ(index.Markers[0].Line, 4);
    EXPECT_EQ(index.Markers[1].Note, "");
    EXPECT_EQ(index.TimesBack, 1);
    EXPECT_EQ(index.FirstTimeBackLine, 5);
    EXPECT_EQ(index.LongestGap, 7200500ms - 300ms);
    EXPECT_EQ(index.LongestGapLine, 7);

    const struct {
        const char* Name;
        // A marker is found by its note or by its number from 1, so "2" reaches the one without a
        // note at index 1, while "0" and "4" find nothing.
        int Marker;  // its index, -1: none
    } found[] = {{"first step", 0}, {"third", 2}, {"2", 1}, {"4", -1}, {"second", -1}, {"0", -1}};
    for (const auto& f : found) {
        SCOPED_TRACE(f.Name);
        const TSessionMarker* marker = index.FindMarker(QString::fromLatin1(f.Name));
        EXPECT_EQ(marker, f.Marker < 0 ? nullptr : &index.Markers[size_t(f.Marker)]);
    }
}

TEST(SessionIndex, ABadLineEndsTheIndexWithTheReadersMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.session"));
    WriteFileBytes(path, "# dorvik session 1\n0.1 rx 09\n# mark 0.2 a\n0.3 rx zz\n0.4 rx 01\n");
    const TSessionIndex index = IndexSession(path);
    EXPECT_TRUE(
        index.Error.endsWith("line 4: bad byte \"zz\" (two lower-case hex digits expected)"))
        << index.Error.toStdString();
    // The marker at 0.2 s is the last thing counted: neither the bad line's 0.3 s nor the valid
    // line after it adds to the length.
    EXPECT_EQ(index.Duration, 200ms);
    EXPECT_EQ(index.Markers.size(), 1u);
}

}  // namespace
