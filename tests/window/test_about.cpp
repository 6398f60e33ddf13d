// Help > About: one About box, reused, with the program's name, version and OK.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/AboutBox.h"
#include "support/WindowFixture.h"

// The box is looked up before the first trigger, so it has to exist as soon as the window does.
// The scripted dialogs only count a modal call and return, which is why two triggers can follow
// each other without anyone closing the box.
TEST(AboutBox, HelpAboutShowsTheSameBoxEveryTime) {
    TWindowUnderTest window;
    TAboutBox* box = window.Form->findChild<TAboutBox*>();
    ASSERT_NE(box, nullptr);
    window->HelpAbout->trigger();
    window->HelpAbout->trigger();
    EXPECT_EQ(window.Dialogs.ModalCount, 2);
    EXPECT_EQ(window.Form->findChildren<TAboutBox*>().size(), 1);
    EXPECT_EQ(window.Form->findChild<TAboutBox*>(), box);
}

TEST(AboutBox, ShowsNameVersionAndIconAndClosesWithOk) {
    TWindowUnderTest window;
    TAboutBox* box = window.Form->findChild<TAboutBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "About");
    // Equal minimum and maximum sizes mean that the box cannot be resized.
    EXPECT_EQ(box->minimumSize(), QSize(264, 173));
    EXPECT_EQ(box->maximumSize(), QSize(264, 173));
    EXPECT_EQ(box->AboutName->text(), "Dorvik Interface");
    EXPECT_EQ(box->AboutVersion->text(), "Version 1.4");
    EXPECT_EQ(box->ProgramIcon->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(box->OK->objectName(), "OK");

    // The second round shows that OK only hides the box, so the same object can be shown and
    // accepted again. It is opened with show(), which returns at once and lets the test click.
    for (int round = 0; round < 2; ++round) {
        box->show();
        ASSERT_TRUE(box->isVisible());
        QTest::mouseClick(box->OK, Qt::LeftButton);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(box->result(), QDialog::Accepted);
    }
}
