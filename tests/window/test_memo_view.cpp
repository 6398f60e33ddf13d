// The acquisition memo on screen: it shows the memo's lines once per frame, follows the newest
// line, and takes what the operator types.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "app/widgets/MemoView.h"
#include "graph/MemoLines.h"
#include "support/MemoBoxWindow.h"
#include "support/Pty.h"

namespace {

struct MemoViewTest : ::testing::Test, TMemoBoxWindow {
    // Waits for the view's next frame.
    bool Shown() {
        return WaitUntil([&] { return Edit.toPlainText() == Lines.Text(); });
    }

    TMemoLines Lines;
    TMemoView View{Lines, &Edit};
};

// The memo stayed scrolled to its oldest lines while it rolled. It now follows the newest
// line, unless the operator has scrolled up to read: then the view stays where they put it.
TEST_F(MemoViewTest, FollowsTheNewestLineUnlessTheOperatorScrolledUp) {
    QScrollBar* bar = Edit.verticalScrollBar();
    for (int i = 0; i < 100; ++i) {
        Lines.RollLine(QStringLiteral("%1,0").arg(i), 63);
    }
    ASSERT_TRUE(Shown());
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the newest line is in view";
    Lines.ReplaceLines({"1,1", "2,2", "3,3", "4,4", "5,5", "6,6", "7,7", "8,8", "9,9", "10,10",
                        "11,11", "12,12", "13,13", "14,14"});
    ASSERT_TRUE(Shown());
    EXPECT_EQ(bar->value(), bar->maximum()) << "a whole frame ends at its newest line";

    bar->setValue(2);  // the operator reads older lines
    for (int i = 0; i < 20; ++i) {
        Lines.RollLine(QStringLiteral("%1,1").arg(i), 63);
    }
    ASSERT_TRUE(Shown());
    EXPECT_EQ(bar->value(), 2);
}

TEST_F(MemoViewTest, ShowsAnyNumberOfChangesInOneFrame) {
    int edits = 0;
    QObject::connect(Edit.document(), &QTextDocument::contentsChanged, [&] { ++edits; });
    for (int i = 0; i < 500; ++i) {
        Lines.RollLine(QStringLiteral("%1,%1").arg(i), 251);
    }
    ASSERT_TRUE(Shown());
    EXPECT_LE(edits, 2) << "one edit per frame, not one per line";
}

// A frame edits only what changed; whatever the changes, the box then holds the memo's text
// exactly, as a full rewrite would.
TEST_F(MemoViewTest, AFrameLeavesTheBoxHoldingExactlyTheMemosText) {
    const auto roll = [](int count, int cap) {
        return [count, cap](TMemoLines& lines) {
            for (int i = 0; i < count; ++i) {
                lines.RollLine(QStringLiteral("%1,%2").arg(i).arg(cap), cap);
            }
        };
    };
    const struct {
        const char* Name;
        std::function<void(TMemoLines&)> Change;
    } steps[] = {
        {"the first lines", roll(5, 251)},
        {"more lines below the cap", roll(100, 251)},
        {"rolling at the cap", roll(300, 251)},
        {"a few lines at the cap", roll(8, 251)},
        {"more lines than the box shows", roll(40, 10)},
        {"one line in, one out", roll(1, 10)},
        {"a whole frame",
         [](TMemoLines& l) {
             l.ReplaceLines({"1,1", "2,2", "3,3"});
         }},
        {"after a whole frame", roll(2, 4)},
        {"typed text left open", [](TMemoLines& l) { l.SetText("1,1\ntyped"); }},
        {"a line after typed text", roll(1, 5)},
        {"typed text alone", [](TMemoLines& l) { l.SetText("open"); }},
        {"the open line dropped", [](TMemoLines& l) { l.RemoveFirstLine(); }},
        {"a line after that", roll(1, 5)},
        {"emptied", [](TMemoLines& l) { l.Clear(); }},
        {"lines after emptying", roll(3, 5)},
        {"everything shown dropped",
         [](TMemoLines& l) {
             l.RemoveFirstLine();
             l.RemoveFirstLine();
             l.RemoveFirstLine();
             l.AppendLine("7,7");
         }},
    };
    for (const auto& step : steps) {
        step.Change(Lines);
        View.Show();
        ASSERT_EQ(Edit.toPlainText(), Lines.Text()) << step.Name;
    }
}

// Streaming lines are drawn ahead of the box's text; what is drawn is, pixel for pixel, what the
// box shows once its text has caught up, and its text catches up by itself.
TEST_F(MemoViewTest, LinesDrawnAheadOfTheTextLookAsTheBoxShowsThem) {
    for (int i = 0; i < 300; ++i) {
        Lines.RollLine(QStringLiteral("%1,-%1").arg(i), 251);
    }
    View.Show();
    for (int frame = 0; frame < 3; ++frame) {
        Edit.setEnabled(frame != 1);  // greyed while no acquisition runs
        for (int i = 0; i < 9; ++i) {
            Lines.RollLine(QStringLiteral("%1,%2").arg(frame * 1000 + i).arg(i * 37), 251);
        }
        ASSERT_TRUE(WaitUntil([&] { return View.TextBehind(); }));
        const QImage drawn = Edit.viewport()->grab().toImage();
        ASSERT_TRUE(View.TextBehind());
        View.Show();
        ASSERT_FALSE(View.TextBehind());
        ASSERT_EQ(Edit.toPlainText(), Lines.Text());
        const QImage shown = Edit.viewport()->grab().toImage();
        ASSERT_EQ(drawn, shown) << "frame " << frame;
    }
    Lines.RollLine(QStringLiteral("last,line"), 251);
    ASSERT_TRUE(WaitUntil([&] { return View.TextBehind(); }));
    EXPECT_TRUE(Shown()) << "the text catches up by itself";
}

// Lines that keep coming, frame after frame, never leave the box's text behind for long.
TEST_F(MemoViewTest, TheTextCatchesUpWhileLinesKeepComing) {
    for (int i = 0; i < 300; ++i) {
        Lines.RollLine(QStringLiteral("%1,%1").arg(i), 251);
    }
    View.Show();
    int edits = 0;
    QObject::connect(Edit.document(), &QTextDocument::contentsChanged, [&] { ++edits; });
    int line = 0;
    EXPECT_TRUE(WaitUntil([&] {
        Lines.RollLine(QStringLiteral("%1,0").arg(line++), 251);
        return edits >= 2;
    }));
}

// A picture taken between a change and its frame shows the box's own text, not lines that are
// gone.
TEST_F(MemoViewTest, APaintBeforeTheNextFrameDrawsNoLineThatIsGone) {
    for (int i = 0; i < 300; ++i) {
        Lines.RollLine(QStringLiteral("%1,%1").arg(i), 251);
    }
    View.Show();
    const QImage text = Edit.viewport()->grab().toImage();
    Lines.RollLine(QStringLiteral("new,line"), 251);
    ASSERT_TRUE(WaitUntil([&] { return View.TextBehind(); }));
    Lines.Clear();
    EXPECT_EQ(Edit.viewport()->grab().toImage(), text);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Edit.toPlainText(), "");
}

// The operator's click finds the box's text holding every line drawn.
TEST_F(MemoViewTest, ReachingForTheBoxBringsItsTextUpToDate) {
    for (int i = 0; i < 300; ++i) {
        Lines.RollLine(QStringLiteral("%1,%1").arg(i), 251);
    }
    View.Show();
    Lines.RollLine(QStringLiteral("new,line"), 251);
    ASSERT_TRUE(WaitUntil([&] { return View.TextBehind(); }));
    QTest::mouseClick(Edit.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Edit.toPlainText(), Lines.Text());
}

TEST_F(MemoViewTest, WhatTheOperatorTypesBecomesTheMemo) {
    Lines.AppendLine("1,1");
    ASSERT_TRUE(Shown());
    Edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&Edit, "typed");
    EXPECT_EQ(Lines.Text(), "1,1\ntyped");
    Lines.AppendLine("2,2");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Edit.toPlainText(), "1,1\ntyped\n2,2\n");
}

}  // namespace
