// The acquisition memo on screen: it shows the memo's lines once per frame, follows the newest
// line, and takes what the operator types.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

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
