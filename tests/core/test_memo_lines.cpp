// The acquisition memo's lines: what the graphs write, what the operator types in their place,
// and the text that is shown and saved.

#include <gtest/gtest.h>

#include "acquisition/CsvFile.h"
#include "graph/ImageSurface.h"
#include "graph/MemoLines.h"
#include "graph/MyGraph.h"

namespace {

// The memo holds its text with plain line feeds; CsvFileBytes turns them into CR LF for the file.
// ReplaceLines discards what was there and ends each new line, the last included, with a break.
TEST(MemoLines, LinesEndInALineBreakAndTheFirstCanBeDropped) {
    TMemoLines memo;
    EXPECT_EQ(memo.LineCount(), 0);
    memo.AppendLine("0,0");
    memo.AppendLine("12,3");
    memo.AppendLine("25,9");
    EXPECT_EQ(memo.LineCount(), 3);
    EXPECT_EQ(CsvFileBytes(memo.Text()), "0,0\r\n12,3\r\n25,9\r\n");
    memo.RemoveFirstLine();
    EXPECT_EQ(memo.LineCount(), 2);
    EXPECT_EQ(memo.Text(), "12,3\n25,9\n");
    memo.ReplaceLines({"1,1", "2,2"});
    EXPECT_EQ(memo.LineCount(), 2);
    EXPECT_EQ(memo.Text(), "1,1\n2,2\n");
    memo.Clear();
    EXPECT_EQ(memo.LineCount(), 0);
    EXPECT_EQ(memo.Text(), "");
}

TEST(MemoLines, TypedTextWithoutAFinalBreakCountsAsALine) {
    TMemoLines memo;
    memo.SetText("a\nb");
    EXPECT_EQ(memo.LineCount(), 2);
    EXPECT_EQ(memo.Text(), "a\nb");
    // The open last line is ended first, so "b" and "1,2" stay two lines instead of becoming
    // "b1,2".
    memo.AppendLine("1,2");
    EXPECT_EQ(memo.LineCount(), 3);
    EXPECT_EQ(CsvFileBytes(memo.Text()), "a\r\nb\r\n1,2\r\n");
    memo.SetText("only");
    memo.RemoveFirstLine();
    EXPECT_EQ(memo.LineCount(), 0);
    // Dropping a line from an empty memo must do nothing.
    memo.RemoveFirstLine();
    EXPECT_EQ(memo.Text(), "");
}

// A missing, single or doubled final break has to survive, so SetText may not tidy the text.
TEST(MemoLines, TypedTextReadsBackAsTyped) {
    for (const QString& typed :
         {QString(), QStringLiteral("x"), QStringLiteral("1,1\n"), QStringLiteral("1,1\n\n"),
          QStringLiteral("\n"), QStringLiteral("a\n\nb")}) {
        TMemoLines memo;
        memo.SetText(typed);
        EXPECT_EQ(memo.Text(), typed) << typed.toStdString();
    }
}

TEST(MemoLines, ARollStepAppendsAndDropsOneFirstLineOnlyWhenOverTheLimit) {
    const struct {
        QString Before;
        QString After;  // after rolling in "9,9" with a limit of 2 lines
    } cases[] = {
        {"", "9,9\n"},
        {"1,1\n", "1,1\n9,9\n"},
        {"1,1\n2,2\n", "2,2\n9,9\n"},
        {"1,1\n2,2\n3,3\n", "2,2\n3,3\n9,9\n"},  // a longer memo keeps its length
        {"typed", "typed\n9,9\n"},
        {"a\ntyped", "typed\n9,9\n"},
    };
    for (const auto& c : cases) {
        TMemoLines memo;
        memo.SetText(c.Before);
        int changes = 0;
        // Connected after SetText, so the count covers the roll alone: its append and drop must be
        // announced together.
        QObject::connect(&memo, &TMemoLines::Changed, [&] { ++changes; });
        memo.RollLine("9,9", 2);
        EXPECT_EQ(memo.Text(), c.After) << c.Before.toStdString();
        EXPECT_EQ(changes, 1) << "one change per roll step";
    }
}

TEST(MemoLines, RollsUnderAGraph) {
    TImageSurface surface;
    TMemoLines memo;
    TMyGraph graph({&surface, &memo, 0.004, 63, 0x008000, 0x0000FF});
    for (int i = 0; i < 100; ++i) {
        graph.PutTrace1Sample(i);
        graph.PutTrace2Sample(-i);
        graph.RollFrame(true);
    }
    // Of samples 0 to 99 the last 63 remain, so the first line is number 37.
    EXPECT_EQ(memo.LineCount(), 63);
    EXPECT_TRUE(memo.Text().startsWith("37,-37\n"));
    EXPECT_TRUE(memo.Text().endsWith("\n99,-99\n"));
}

}  // namespace
