// What a message quotes of a file or of the command line: control characters escaped so that
// nothing reaches the terminal raw or ends the message early, and a long piece cut.

#include <gtest/gtest.h>

#include <string>

#include "files/QuotedText.h"

namespace {

// Pins down the quoted form that QuotedBytes gives for raw bytes and QuotedText for a QString.
// Both put the piece in double quotes, replace control characters with visible escapes, and mark a
// cut with three dots before the closing quote. They differ above ASCII: the bytes 0xc3 0xa9
// become two escapes, while the same letter in a QString is kept.
TEST(QuotedText, EscapesEveryControlByteOfAFileAndKeepsWhatFollowsANul) {
    struct TCase {
        std::string Bytes;
        const char* Quoted;
    };
    // NUL, tab, CR and LF have short escapes, the others two hex digits. A backslash already in
    // the input is not doubled, as the path shows.
    const TCase cases[] = {
        {"x9", "\"x9\""},
        {"", "\"\""},
        {std::string("a\0b", 3), "\"a\\0b\""},
        {"\x1b[2J\x1b]0;owned\x07", "\"\\x1b[2J\\x1b]0;owned\\x07\""},
        {"tab\there\r\nnext", "\"tab\\there\\r\\nnext\""},
        {"\x7f\x9b\xc3\xa9", "\"\\x7f\\x9b\\xc3\\xa9\""},
        {"C:\\sets\\a.txt", "\"C:\\sets\\a.txt\""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(QuotedBytes(c.Bytes).toStdString(), c.Quoted);
    }
}

TEST(QuotedText, EscapesControlAndFormatCharactersOfANameAndKeepsOtherLetters) {
    struct TCase {
        QString Text;
        QString Quoted;
    };
    // Escapes use two hex digits for U+0085 and four for U+202E. A surrogate pair stays whole, but
    // a lone half such as 0xD800 is escaped.
    const TCase cases[] = {
        {QStringLiteral("/tmp/run.session"), QStringLiteral("\"/tmp/run.session\"")},
        {QStringLiteral("r\u00e9glage \u6e2c\U0001F600"),
         QStringLiteral("\"r\u00e9glage \u6e2c\U0001F600\"")},
        {QString::fromUtf8("a\0b\x1b[31m", 8), QStringLiteral("\"a\\0b\\x1b[31m\"")},
        {QStringLiteral("evil\u202etxt.exe"), QStringLiteral("\"evil\\u202etxt.exe\"")},
        {QStringLiteral("\u0085\u2028"), QStringLiteral("\"\\x85\\u2028\"")},
        {QString(QChar(0xD800)) + QLatin1Char('x'), QStringLiteral("\"\\ud800x\"")},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(QuotedText(c.Text).toStdString(), c.Quoted.toStdString());
    }
}

TEST(QuotedText, CutsALongPieceWithinItsLengthAndNeverInsideAnEscapeOrAPair) {
    const std::string tenMegabytes(10 * 1024 * 1024, 'n');
    const QString quoted = QuotedBytes(tenMegabytes);
    EXPECT_EQ(quoted,
              QLatin1Char('"') + QString(QuotedLength, QLatin1Char('n')) + QStringLiteral("...\""));

    const QString longName(1000, QLatin1Char('d'));
    EXPECT_EQ(QuotedText(longName),
              QLatin1Char('"') + longName.first(QuotedNameLength) + QStringLiteral("...\""));

    // The limit counts escaped characters, not input bytes: three letters plus the four of the
    // escape make 7, over 5. The quotes and dots are not counted.
    EXPECT_EQ(QuotedBytes("abc\x01", 5), QStringLiteral("\"abc...\"")) << "\\x01 would not fit";
    EXPECT_EQ(QuotedBytes("abcd", 4), QStringLiteral("\"abcd\"")) << "a piece that fits whole";
    // The emoji takes two UTF-16 units, so it would end at 4, past the limit of 3, and is dropped
    // whole.
    EXPECT_EQ(QuotedText(QStringLiteral("ab\U0001F600"), 3), QStringLiteral("\"ab...\""));
}

}  // namespace
