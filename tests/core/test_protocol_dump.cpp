// Packet log rows and the dump file, without the window: texts, lines and the file bytes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/WholeFile.h"
#include "protocol/PacketDump.h"

namespace {

// Compares packet row texts and written files with exact expected bytes. The row tests build a row
// from a link status and five bytes, or from a filled receive window, and check its caption, cells
// and dump line. The file tests first put old content or obstacles in a temporary folder, then
// call WriteWholeFile and check both its result and what else the folder holds.
TPacketLogRow Row(TLinkStatus status, std::array<uint8_t, 5> bytes) {
    return TPacketLogRow{status, bytes};
}

constexpr TLinkStatus Good = TLinkStatus::Packet;
constexpr TLinkStatus Bad = TLinkStatus::BadChecksum;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // ASSERT needs a function returning void, so this is EXPECT: a failed open still fails the
    // test, and its empty result can't pass for an empty file.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

}  // namespace

TEST(PacketLogRow, TextsAndDumpLinesFollowTheLogCells) {
    struct Case {
        const char* Name;
        TPacketLogRow Row;
        std::string Caption;
        std::string Line;
    };
    // Good rows end in the XOR of their first four bytes: 0x41 ^ 0x42 ^ 0x43 ^ 0x44 is 0x04. Here
    // 0x00 and 0x04 are dumped as hex alone, while bytes from 0x20 up, 0x7F and high ones
    // included, add the decimal and the raw byte in quotes. Bad rows fill one cell but keep all
    // four commas.
    const Case cases[] = {
        {"ABCD EOT", Row(Good, {0x41, 0x42, 0x43, 0x44, 0x04}), "ABCD\x04",
         " 0x41 65 'A', 0x42 66 'B', 0x43 67 'C', 0x44 68 'D', 0x04\r\n"},
        {"comma byte", Row(Good, {0x2C, 0x00, 0x00, 0x00, 0x2C}), std::string("\x2C\0\0\0\x2C", 5),
         " 0x2C 44 ',', 0x00, 0x00, 0x00, 0x2C 44 ','\r\n"},
        {"high bytes and DEL", Row(Good, {0x80, 0xE9, 0x7F, 0x20, 0x80 ^ 0xE9 ^ 0x7F ^ 0x20}),
         "\x80\xE9\x7F \x36",
         " 0x80 128 '\x80', 0xE9 233 '\xE9', 0x7F 127 '\x7F', 0x20 32 ' ',"
         " 0x36 54 '6'\r\n"},
        {"bad checksum, printable oldest byte", Row(Bad, {0x55, 0x04, 0x00, 0x00, 0x00}),
         "Error: U", " 0x55,,,,\r\n"},
        {"bad checksum, control oldest byte", Row(Bad, {0x04, 0x00, 0x00, 0x00, 0x05}),
         "Error: \x04", " 0x04,,,,\r\n"},
        {"bad checksum, high oldest byte", Row(Bad, {0xC8, 0x00, 0x00, 0x00, 0x00}), "Error: \xC8",
         " 0xC8,,,,\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Row.Caption(), c.Caption) << c.Name;
        EXPECT_EQ(c.Row.DumpLine(), c.Line) << c.Name;
    }
}

TEST(PacketLogRow, BadChecksumRowHasOnlyItsCommandCell) {
    // The last four bytes are non-zero, so the empty cells come from the status and not from the
    // values.
    const auto cells = Row(Bad, {0x55, 1, 2, 3, 4}).Cells();
    EXPECT_EQ(cells[0], " 0x55");
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(cells[i], "") << i;
    }
}

TEST(PacketLogRow, IsMadeFromTheReceiveWindowOldestFirst) {
    TReceiveWindow window;
    for (uint8_t b : {0x09, 0x76, 0x01, 0x04, 0x7A}) {
        window.Slide(b);
    }
    const TPacketLogRow row = TPacketLogRow::FromWindow(TLinkStatus::Packet, window);
    EXPECT_EQ(row.Bytes, (std::array<uint8_t, 5>{0x09, 0x76, 0x01, 0x04, 0x7A}));
}

TEST(WholeFile, IsWrittenByteForByteAndReplacesTheOldContent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("dump.csv");
    const std::string bytes = " 0x80 128 '\x80',,,,\r\n";
    QString error;
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the new content, so a write that didn't truncate would leave a tail of x.
        old.write(QByteArray(500, 'x'));
    }
    ASSERT_TRUE(WriteWholeFile(path, QByteArray::fromStdString(bytes), error))
        << error.toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray::fromStdString(bytes));
    ASSERT_TRUE(WriteWholeFile(path, QByteArray(), error));
    EXPECT_EQ(ReadAll(path), QByteArray());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"dump.csv"});
}

TEST(WholeFile, UnwritableTargetReportsTheReasonAndLeavesNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile plain(dir.filePath("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // Three ways to fail: the target is a folder, its parent is a plain file, its parent doesn't
    // exist.
    const QString targets[] = {dir.filePath("folder"), dir.filePath("plain/dump.csv"),
                               dir.filePath("missing/dump.csv")};
    for (const QString& target : targets) {
        QString error;
        EXPECT_FALSE(WriteWholeFile(target, "line\r\n", error)) << target.toStdString();
        EXPECT_FALSE(error.isEmpty()) << target.toStdString();
    }
    // Hidden entries are listed too, so a leftover temporary file with a dot name would show.
    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"folder", "plain"}));
    EXPECT_TRUE(QDir(dir.filePath("folder")).isEmpty());
    EXPECT_EQ(QFile(dir.filePath("plain")).size(), 0);
}
