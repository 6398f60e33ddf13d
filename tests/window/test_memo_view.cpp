// The acquisition memo on screen: it shows the memo's lines once per frame, follows the newest
// line, and takes what the operator types.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "app/MemoView.h"
#include "graph/MemoLines.h"
#include "support/Pty.h"

namespace {

struct MemoViewTest : ::testing::Test {
    MemoViewTest() {
        Edit.resize(97, 137);
        Edit.show();
    }
    // Waits for the view's next frame.
    bool Shown() {
        return WaitUntil([&] { return Edit.toPlainText() == Lines.Text(); });
    }

    QPlainTextEdit Edit;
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
