// The Packets page: the packet log and its dump file, the catalogue's presets and locks, and
// the engineering access to the page.

#include <gtest/gtest.h>
#include <malloc.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>

#include "protocol/PacketText.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Sends a press and a release to the middle of the widget, so a disabled button ignores it as it
// would an operator's click.
void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Tests feed the log in two ways. `Log` waits until the new row is in the list, while a direct
// call to `Receive` may leave the row pending in a batch, which the burst, dump and clear tests
// depend on.
class PacketsPage : public ::testing::Test {
protected:
    void SetUp() override {
        // With the timer stopped, the rows in the log are the ones a test puts there, so exact row
        // counts can be checked.
        Window->ReceiveTimer->stop();
        Window->ReceiveEnableCheckBox->setChecked(true);
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that could not be made.
        ASSERT_TRUE(Dir.isValid());
    }
    TFormProbe& Form() { return *Window; }

    // Puts `bytes` in the receive window with `status` and logs them as the dispatch does.
    void Log(TLinkStatus status, const Bytes& bytes) {
        // Taken before the packet is handed over, so the wait below can tell the new row from
        // those already there.
        const int before = Form().PacketList->model()->rowCount();
        // Needs at least five elements in `bytes`. They are passed on as given, last byte
        // included, so a test can log a frame whose checksum does not match.
        Form().Receive(Packet{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]},
                       TStationPage::Packets, status);
        // With the box clear no row will come, and waiting for one would run into the timeout. A
        // failed ASSERT here leaves this helper but not the calling test.
        if (Form().ReceiveEnableCheckBox->isChecked()) {
            // The list takes new rows in batches, shortly after they are logged.
            ASSERT_TRUE(WaitUntil([&] { return Form().PacketList->model()->rowCount() > before; }));
        }
    }

    // Column 0 holds the packet as characters, columns 1 to 5 one cell for each byte.
    QStringList Row(int index) {
        QStringList texts;
        const QAbstractItemModel* rows = Form().PacketList->model();
        for (int column = 0; column < 6; ++column) {
            texts << rows->index(index, column).data().toString();
        }
        return texts;
    }

    // Returns "<no file>" when nothing can be opened at `path`, so that a dump that was not
    // written differs from one that is empty.
    QByteArray Dump(const QString& path) {
        // The answer has to be in place before the click, because the save dialog is asked for
        // while the click is being handled.
        Window.Dialogs.SaveAnswer = path;
        Click(Form().DumpBtn);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    TWindowUnderTest Window;
    QTemporaryDir Dir;
};

// Uses the program's own formatting, so a comparison with it shows which byte is in a cell but not
// that the format is right. The tests with literal texts check the format.
QString Cell(uint8_t b) {
    return AnsiToUnicode(LogCellText(b));
}

}  // namespace

// 0x04 is the exclusive or of the other four: 0x41 ^ 0x42 is 0x03, with 0x43 it is 0x40, with 0x44
// it is 0x04. Printable bytes show hex, decimal and character; the control byte shows hex alone.
TEST_F(PacketsPage, GoodPacketRowShowsItsBytesAsCharactersAndCells) {
    Log(TLinkStatus::Packet, {0x41, 0x42, 0x43, 0x44, 0x04});
    EXPECT_EQ(Row(0), (QStringList{QStringLiteral("ABCD\x04"), " 0x41 65 'A'", " 0x42 66 'B'",
                                   " 0x43 67 'C'", " 0x44 68 'D'", " 0x04"}));
}

TEST_F(PacketsPage, HighBytesShowAsWindows1252Characters) {
    Log(TLinkStatus::Packet, {0x80, 0x7F, 0xE9, 0x00, 0x80 ^ 0x7F ^ 0xE9});
    // Windows-1252 puts the euro sign, U+20AC, at 0x80, where Latin-1 has a control character.
    // 0xE9 is the same letter in both, so 0x80 is the byte that tells the two apart.
    EXPECT_EQ(Row(0)[1], QString(" 0x80 128 '") + QChar(0x20AC) + "'");
    EXPECT_EQ(Row(0)[2], Cell(0x7F));
    EXPECT_EQ(Row(0)[3], QString(" 0xE9 233 '") + QChar(0xE9) + "'");
}

TEST_F(PacketsPage, BadChecksumRowShowsOnlyTheDroppedByte) {
    // The second byte is not zero, so its blank cell shows that the status hides it and not its
    // value.
    Log(TLinkStatus::BadChecksum, {0x55, 0x04, 0x00, 0x00, 0x00});
    EXPECT_EQ(Row(0), (QStringList{"Error: U", " 0x55", "", "", "", ""}));
}

TEST_F(PacketsPage, NothingIsLoggedWhileReceiveEnableIsClear) {
    Log(TLinkStatus::Packet, {0x04, 0, 0, 0, 0x04});
    Form().ReceiveEnableCheckBox->setChecked(false);
    Log(TLinkStatus::Packet, {0x04, 0, 0, 0, 0x04});
    Log(TLinkStatus::BadChecksum, {0x55, 0, 0, 0, 0});
    // Goes straight to the log, past `Receive`, so the log itself has to honour the cleared box.
    Form().Station.Log.Add(TLinkStatus::Packet, Packet::Make(0x04, 0, 0, 0));
    // The dump takes every row logged so far, shown or not yet shown.
    EXPECT_EQ(Dump(Dir.filePath("dump.csv")), QByteArray(" 0x04, 0x00, 0x00, 0x00, 0x04\r\n"))
        << "rows already there stay, none is added";
    // Counted after the dump, which would have brought any pending row into the list.
    EXPECT_EQ(Form().PacketList->model()->rowCount(), 1);
}

TEST_F(PacketsPage, BurstOfPacketsIsShownInOrderAndDumpedWhole) {
    const int burst = 500;
    QByteArray expected;
    for (int i = 0; i < burst; ++i) {
        // The row number is split over the first two bytes, low byte first, so every row of the
        // burst is distinct: row 256 is 0x00, 0x01.
        Form().Receive(Packet::Make(uint8_t(i), uint8_t(i >> 8), 0, 0), TStationPage::Packets);
    }
    // A dump straight after the burst already holds every row, in order.
    const QByteArray dump = Dump(Dir.filePath("burst.csv"));
    EXPECT_EQ(dump.count("\r\n"), burst);
    // There is no wait before this check, so the dump must have moved the pending rows into the
    // list as well as into the file.
    EXPECT_EQ(Form().PacketList->model()->rowCount(), burst);
    // Samples both ends and the step where the low byte wraps: row 255 is 0xFF, 0x00, row 256 is
    // 0x00, 0x01, and the last row, 499, is 0xF3, 0x01.
    for (int i : {0, 1, 255, 256, burst - 1}) {
        EXPECT_EQ(Row(i)[1], Cell(uint8_t(i))) << i;
        EXPECT_EQ(Row(i)[2], Cell(uint8_t(i >> 8))) << i;
    }
}

// At the line rate the log made the program grow by 2.7 MB/s: each row was a list item of
// about 1.2 KB. A row is now kept as its six bytes and the view draws only the visible rows.
TEST_F(PacketsPage, ALoggedRowCostsFarLessMemoryThanAListItem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    const int rows = 200000;
    // Shown before the first measurement, so that what the window allocates to appear is not
    // charged to the rows.
    Form().PageControl->show();
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < rows; ++i) {
        Form().Receive(Packet::Make(0x10, 1, uint8_t(i), uint8_t(i >> 8)), TStationPage::Packets);
    }
    // The rows are measured once the list has taken them all, so the cost of both the log and the
    // view is counted.
    ASSERT_TRUE(WaitUntil([&] { return Form().PacketList->model()->rowCount() == rows; }));
    // Scrolling to the end and handling the events makes the view lay out and draw rows, so
    // anything it allocates for that is counted too.
    Form().PacketList->scrollToBottom();
    QCoreApplication::processEvents();
    // Both readings become doubles before the subtraction; as unsigned values, a heap that had
    // shrunk would give a huge number.
    const double perRow = (double(mallinfo2().uordblks) - double(before)) / rows;
    std::printf("%.1f bytes of heap per logged row\n", perRow);
    // At 64 bytes a row the 200000 rows may take 12.8 MB, which leaves room for spare capacity in
    // containers. List items of 1.2 KB would take about 240 MB.
    EXPECT_LE(perRow, 64);
#endif
}

// With an accessibility tool reading the list, Qt made a new accessible object for every cell
// each time the tool asked and kept them all: about 1.5 KB a row at the line rate, and reading
// the whole tree held the window for as long as the log had rows. A cell asked for again is now
// the same object, the cells kept are bounded, and the list's children are the rows in view.
TEST_F(PacketsPage, AnAccessibilityToolReadingTheLogCostsABoundedNumberOfObjects) {
    // The list's accessible children are the rows in view, so its page has to be the current one
    // and on screen before they are counted.
    Form().PageControl->setCurrentWidget(Form().PacketsTab);
    Form().PageControl->show();
    const int rows = 2000;
    for (int i = 0; i < rows; ++i) {
        Form().Receive(Packet::Make(0x10, 1, uint8_t(i), uint8_t(i >> 8)), TStationPage::Packets);
    }
    ASSERT_TRUE(WaitUntil([&] { return Form().PacketList->model()->rowCount() == rows; }));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Form().PacketList);
    ASSERT_NE(list, nullptr);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), rows);
    EXPECT_EQ(table->columnCount(), 6);
    EXPECT_GT(list->childCount(), 0);
    // The bound is 100 rows of six cells; one child for each cell of the log would make 12000.
    EXPECT_LT(list->childCount(), 6 * 100) << "the children are the rows in view";

    QAccessibleInterface* newest = table->cellAt(rows - 1, 5);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->text(QAccessible::Name),
              Form().PacketList->model()->index(rows - 1, 5).data().toString());
    // Compares the pointers, so an equal but newly made object would fail.
    EXPECT_EQ(table->cellAt(rows - 1, 5), newest) << "asked again, the same cell";

    // Ids are collected instead of pointers, because a cell read early may be gone by the end of
    // the loop, and an id can still be looked up then.
    std::vector<QAccessible::Id> read;  // the tool reads every cell of the log, twice
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 6; ++column) {
                QAccessibleInterface* cell = table->cellAt(row, column);
                ASSERT_NE(cell, nullptr);
                // The text is fetched and dropped, as a tool would read it, so that whatever a
                // cell creates when read is created here.
                cell->text(QAccessible::Name);
                read.push_back(QAccessible::uniqueId(cell));
            }
        }
    }
    // `std::unique` removes neighbours only, so the ids are sorted first. The second pass repeats
    // ids wherever a cell was still kept.
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    // Qt returns null for an id whose object has been deleted, so this counts the cells still
    // alive after 24000 reads.
    const auto kept = std::count_if(read.begin(), read.end(), [](QAccessible::Id id) {
        return QAccessible::accessibleInterface(id) != nullptr;
    });
    // The log has 12000 cells, so keeping them all would fail by a wide margin.
    EXPECT_LE(kept, 1024);
}

TEST_F(PacketsPage, DumpWritesTheRawBytesOfEveryRowWithCrLf) {
    Log(TLinkStatus::Packet, {0x41, 0x42, 0x43, 0x44, 0x04});
    Log(TLinkStatus::Packet, {0x2C, 0x80, 0x00, 0x00, 0xAC});
    Log(TLinkStatus::BadChecksum, {0x55, 0x04, 0x00, 0x00, 0x00});
    Log(TLinkStatus::Packet, {0x00, 0x00, 0x00, 0x00, 0x00});
    // High bytes go into the file as the single bytes 0x80 and 0xAC, not as UTF-8, and a comma
    // that is itself data is written as it is. A row with a bad checksum keeps its four
    // separators, so its columns still line up.
    const QByteArray expected =
        " 0x41 65 'A', 0x42 66 'B', 0x43 67 'C', 0x44 68 'D', 0x04\r\n"
        " 0x2C 44 ',', 0x80 128 '\x80', 0x00, 0x00, 0xAC 172 '\xAC'\r\n"
        " 0x55,,,,\r\n"
        " 0x00, 0x00, 0x00, 0x00, 0x00\r\n";
    EXPECT_EQ(Dump(Dir.filePath("dump.csv")), expected);
    // The list holds one title, so the dialog was asked for once.
    EXPECT_EQ(Window.Dialogs.SaveTitles, QStringList{"Save As"});
    EXPECT_TRUE(Window.Dialogs.Messages.empty());
}

TEST_F(PacketsPage, DumpOfAnEmptyOrClearedListIsAnEmptyFile) {
    // An empty array means that the file exists with nothing in it; had no file been written, the
    // helper would return "<no file>".
    EXPECT_EQ(Dump(Dir.filePath("empty.csv")), QByteArray());
    Log(TLinkStatus::Packet, {0x04, 0, 0, 0, 0x04});
    Form().Receive(Packet::Make(0x04, 0, 0, 0), TStationPage::Packets,
                   TLinkStatus::BadChecksum);  // logged, not yet shown: cleared all the same
    Click(Form().ClearCommsBtn);
    EXPECT_EQ(Form().PacketList->model()->rowCount(), 0);
    // Dumping takes in pending rows, so this would show the second packet if the clear had emptied
    // the list and not the batch waiting behind it.
    EXPECT_EQ(Dump(Dir.filePath("cleared.csv")), QByteArray());
}

TEST_F(PacketsPage, DumpReplacesAnExistingFile) {
    const QString path = Dir.filePath("old.csv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is longer than the 11 bytes of the new dump, so writing over it without
    // truncating would leave a tail of x's.
    old.write(QByteArray(300, 'x'));
    old.close();
    Log(TLinkStatus::BadChecksum, {0x07, 0, 0, 0, 0});
    EXPECT_EQ(Dump(path), QByteArray(" 0x07,,,,\r\n"));
}

TEST_F(PacketsPage, CancelledDumpWritesNothing) {
    Log(TLinkStatus::Packet, {0x04, 0, 0, 0, 0x04});
    // An empty answer stands for a cancelled dialog.
    Window.Dialogs.SaveAnswer.clear();
    Click(Form().DumpBtn);
    // Shows that the dialog did open, so the empty folder below is due to the cancel and not to a
    // click that did nothing.
    EXPECT_EQ(Window.Dialogs.SaveTitles, QStringList{"Save As"});
    EXPECT_TRUE(QDir(Dir.path()).isEmpty());
    EXPECT_TRUE(Window.Dialogs.Messages.empty());
}

TEST_F(PacketsPage, UnwritableDumpTargetReportsTheReasonAndChangesNothing) {
    Log(TLinkStatus::Packet, {0x41, 0x42, 0x43, 0x44, 0x04});
    Log(TLinkStatus::BadChecksum, {0x55, 0, 0, 0, 0});
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder"));
    QFile plain(Dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QStringList before[] = {Row(0), Row(1)};
    // Three ways for the write to fail: the target is a folder, its parent is a plain file, and
    // its parent does not exist.
    const QString targets[] = {Dir.filePath("folder"), Dir.filePath("plain/dump.csv"),
                               Dir.filePath("missing/dump.csv")};
    for (const QString& target : targets) {
        // Cleared for each target, so that the count of one below belongs to this attempt.
        Window.Dialogs.Messages.clear();
        Window.Dialogs.SaveAnswer = target;
        Click(Form().DumpBtn);
        ASSERT_EQ(Window.Dialogs.Messages.size(), 1u) << target.toStdString();
        EXPECT_EQ(Window.Dialogs.Messages[0].Title, "Error");
        EXPECT_TRUE(Window.Dialogs.Messages[0].Text.contains(QDir::toNativeSeparators(target)));
        // The fixed words and the path account for the length on the right; a longer text means
        // that a reason was added.
        EXPECT_GT(Window.Dialogs.Messages[0].Text.size(),
                  QStringLiteral("Cannot write : ").size() + target.size())
            << "the system's reason follows the name";
    }
    EXPECT_EQ(Form().PacketList->model()->rowCount(), 2);
    EXPECT_EQ(Row(0), before[0]);
    EXPECT_EQ(Row(1), before[1]);
    // Hidden entries are listed too, so a temporary file left behind by a failed write would be
    // found.
    QStringList left =
        QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"folder", "plain"}));
    EXPECT_TRUE(QDir(Dir.filePath("folder")).isEmpty());
}

TEST_F(PacketsPage, CatalogueEntriesPresetAndLockTheParameterLists) {
    struct Case {
        int Entry;
        int Values[3];  // -1: kept
        bool Enabled[3];
    };
    // The order matters. Entries 1 and 2, which keep the lists, come after 8 and 7, which set them
    // to values other than zero: after 8 the lists stand at 118, 120, 10, and entry 1 has to leave
    // them so. Straight after entry 0, keeping and resetting would look the same.
    const Case cases[] = {
        {0, {0, 0, 0}, {false, false, false}},   {8, {118, 120, 10}, {false, false, false}},
        {1, {-1, -1, -1}, {true, true, true}},   {7, {115, 125, 10}, {false, false, false}},
        {2, {-1, -1, -1}, {true, true, true}},   {11, {99, 0, 0}, {false, true, false}},
        {15, {2, 0, 0}, {false, true, false}},   {16, {0, 0, 0}, {true, true, true}},
        {17, {0, 0, 0}, {true, true, false}},    {18, {0, 0, 0}, {true, false, false}},
        {20, {2, 0, 0}, {false, true, false}},   {21, {0, 0, 0}, {true, false, false}},
        {13, {109, 0, 0}, {false, true, false}},
    };
    QComboBox* const lists[3] = {Form().AutoParameter1Box, Form().AutoParameter2Box,
                                 Form().AutoParameter3Box};
    for (const Case& c : cases) {
        // Read before the entry changes, as the expected value wherever the table has -1.
        const int before[3] = {lists[0]->currentIndex(), lists[1]->currentIndex(),
                               lists[2]->currentIndex()};
        Form().AutoCommandBox->setCurrentIndex(c.Entry);
        // QComboBox emits `activated` for a choice made by the user and not for `setCurrentIndex`,
        // so the test emits it to stand for the operator's pick.
        emit Form().AutoCommandBox->activated(c.Entry);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lists[i]->currentIndex(), c.Values[i] < 0 ? before[i] : c.Values[i])
                << "entry " << c.Entry << " list " << i + 1;
            EXPECT_EQ(lists[i]->isEnabled(), c.Enabled[i])
                << "entry " << c.Entry << " list " << i + 1;
        }
    }
}

// Checks the kept values as literals, where the table test compares them with what the lists held
// before.
TEST_F(PacketsPage, KeptListsKeepTheValuesOfThePreviousEntry) {
    Form().AutoCommandBox->setCurrentIndex(8);
    emit Form().AutoCommandBox->activated(8);
    Form().AutoCommandBox->setCurrentIndex(1);
    emit Form().AutoCommandBox->activated(1);
    EXPECT_EQ(Form().AutoParameter1Box->currentIndex(), 118);
    EXPECT_EQ(Form().AutoParameter2Box->currentIndex(), 120);
    EXPECT_EQ(Form().AutoParameter3Box->currentIndex(), 10);
}

// No entry is activated here, so the lock on the lists has to come from building the window.
TEST_F(PacketsPage, WindowStartsWithTheFirstCatalogueEntryLocked) {
    EXPECT_EQ(Form().AutoCommandBox->count(), CatalogueSize);
    for (QComboBox* list :
         {Form().AutoParameter1Box, Form().AutoParameter2Box, Form().AutoParameter3Box}) {
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_FALSE(list->isEnabled());
    }
    EXPECT_EQ(Form().Composer.OneByteStep(), 0);
    EXPECT_FALSE(Form().OneByteCheckBox->isChecked());
}

// The pages a window shows after `keys` are pressed in its Control page, in order.
std::vector<QWidget*> PagesAfterKeys(TFormProbe& form, const std::vector<QKeyCombination>& keys) {
    form.PageControl->show();
    form.PageControl->setCurrentIndex(0);
    // Key events are sent to the focus widget, and there is none unless one of the program's
    // windows is active.
    QApplication::setActiveWindow(&form.Form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form.Form));
    // Starts from a control inside the page, since an operator's keys first reach the focused
    // widget and then go up to the tabs.
    form.ResetPositionBtn->setFocus();
    std::vector<QWidget*> pages;
    for (const QKeyCombination key : keys) {
        EXPECT_NE(QApplication::focusWidget(), nullptr);
        // The focus widget is looked up again for each key, because changing the page can move the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        pages.push_back(form.PageControl->currentWidget());
    }
    return pages;
}

// Without --packets, Ctrl+Tab pressed twice in the Control page showed the Packets page, and
// accessibility tools listed its tab as showing.
TEST(PacketsTab, NoKeyOrAccessibilityToolReachesItUnlessAskedForOnTheCommandLine) {
    // Steps forward and back with both kinds of shortcut. The tab sits at index 2 when it is
    // shown, so two steps forward from page 0 would land on it, and the third goes past it.
    const std::vector<QKeyCombination> keys = {
        Qt::CTRL | Qt::Key_Tab,      Qt::CTRL | Qt::Key_Tab,      Qt::CTRL | Qt::Key_Tab,
        Qt::CTRL | Qt::Key_PageDown, Qt::CTRL | Qt::Key_PageDown, Qt::CTRL | Qt::Key_Backtab,
        Qt::CTRL | Qt::Key_PageUp,   Qt::CTRL | Qt::Key_PageUp,   Qt::ALT | Qt::Key_P};
    TWindowUnderTest plain;
    for (QWidget* page : PagesAfterKeys(*plain, keys)) {
        EXPECT_NE(page, plain->PacketsTab);
    }
    EXPECT_FALSE(plain->PacketsTab->isVisible());
    QTabBar* tabs = plain->PageControl->tabBar();
    QAccessibleInterface* tabList = QAccessible::queryAccessibleInterface(tabs);
    ASSERT_NE(tabList, nullptr);
    // A tab can be hidden from view and still be reported to accessibility tools, so the names of
    // the tab bar's children are checked separately.
    for (int i = 0; i < tabList->childCount(); ++i) {
        EXPECT_NE(tabList->child(i)->text(QAccessible::Name), "Packets");
    }

    TFormOptions engineering;
    engineering.ShowPacketsTab = true;
    TWindowUnderTest withTab(engineering);
    // The same first two keys as above now have to reach the page, which shows that the keys do
    // work and that the first half does not pass just because they were lost.
    const std::vector<QWidget*> pages =
        PagesAfterKeys(*withTab, {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_Tab});
    EXPECT_EQ(pages.back(), withTab->PacketsTab);
    EXPECT_EQ(withTab->PageControl->indexOf(withTab->PacketsTab), 2);
}
