// The coefficient table and the texts typed for coefficients: whole-number parsing, read and
// write numbers, the dialogs' runs, and the checks with their messages.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rover/CoefficientTable.h"
#include "rover/WholeNumberText.h"
#include "support/CoefficientMessages.h"

namespace {
// Finds a row by its exact, case-sensitive name, so the cases below can name coefficients instead
// of relying on table positions.
const TCoefficientRow& Row(std::string_view mirror) {
    for (const auto& row : CoefficientTable) {
        if (mirror == row.Mirror) {
            return row;
        }
    }
    // The fatal assertions of GoogleTest need a function that returns void. This one records the
    // failure and goes on, and the first row serves only as something valid to refer to.
    ADD_FAILURE() << "no coefficient " << mirror;
    return CoefficientTable[0];
}
}  // namespace

TEST(WholeNumberText, AcceptsDecimalWholeNumbersWithAnOptionalMinusSign) {
    // Blanks and tabs around the number are ignored, leading zeros are allowed, and both ends of
    // the 32-bit range still fit.
    const std::pair<const char*, int32_t> accepted[] = {
        {"0", 0},
        {"100", 100},
        {"-1", -1},
        {"007", 7},
        {"-0", 0},
        {"  42 ", 42},
        {"\t-5", -5},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : accepted) {
        EXPECT_EQ(ParseWholeNumber(text), value) << '"' << text << '"';
    }
}

TEST(WholeNumberText, RejectsEverythingElse) {
    // A blank may not stand between the sign and the digits. 2147483648 and -2147483649 are one
    // past each limit, and the twenty nines exceed even 64 bits, so a parser that let its sum wrap
    // round would be caught.
    for (const char* text : {"", "   ", "-", "+5", "abc", "0x10", "1.5", "1,5", "1e3", "12a", "- 5",
                             "--5", "5-", "2147483648", "-2147483649", "99999999999999999999"}) {
        // A refusal is an empty optional, not 0, so a caller can tell bad text from a typed zero.
        EXPECT_EQ(ParseWholeNumber(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(CoefficientTable, ReadNumbersAreTheWriteNumbersPlusTenOrPlus128) {
    for (const auto& row : CoefficientTable) {
        // For example, under command 0x20 write number 1 is read back as 11, and under 0x42 write
        // number 0x10 is read back as 0x90.
        const int offset = row.Command == 0x20 ? 10 : 128;
        EXPECT_EQ(row.ReadNumber, row.WriteNumber + offset) << row.Mirror;
    }
}

TEST(CoefficientTable, EachDialogOwnsARunOfTheTableInOrder) {
    // Each pair is the first row and the number of rows. The runs join without gaps: six dialogs
    // of three rows and the single phase shift cover rows 0 to 18, so moving a row in the table
    // breaks this.
    const std::pair<TCoefficientDialog, TCoefficientRun> runs[] = {
        {TCoefficientDialog::G, {0, 3}},    {TCoefficientDialog::H, {3, 3}},
        {TCoefficientDialog::P, {6, 3}},    {TCoefficientDialog::L, {9, 3}},
        {TCoefficientDialog::Phi, {12, 1}}, {TCoefficientDialog::R1, {13, 3}},
        {TCoefficientDialog::R2, {16, 3}},
    };
    for (const auto& [dialog, run] : runs) {
        EXPECT_EQ(CoefficientsOf(dialog).First, run.First);
        EXPECT_EQ(CoefficientsOf(dialog).Count, run.Count);
    }
}

TEST(CoefficientTable, ReadBacksFindTheirCoefficientAndUnusedNumbersNothing) {
    // The result is the row's index, and 0 is a valid one. Under 0x42, numbers 0x90 to 0x9C span
    // only rows 6 to 12, so the numbering has gaps and a plain range check would not do.
    EXPECT_EQ(FindCoefficientByRead(0x20, 11), 0);
    EXPECT_EQ(FindCoefficientByRead(0x20, 16), 5);
    EXPECT_EQ(FindCoefficientByRead(0x42, 0x90), 6);
    EXPECT_EQ(FindCoefficientByRead(0x42, 0x9C), 12);
    EXPECT_EQ(FindCoefficientByRead(0x42, 0xAA), 18);
    // These are the neighbours just outside the 0x20 range (10 and 17), write numbers in place of
    // read numbers (1 and 0x10), numbers in the gaps, and valid numbers under the wrong command.
    for (const auto& [command, p1] :
         std::initializer_list<std::pair<uint8_t, uint8_t>>{{0x20, 10},
                                                            {0x20, 17},
                                                            {0x20, 1},
                                                            {0x20, 0x62},
                                                            {0x42, 0x9E},
                                                            {0x42, 0x91},
                                                            {0x42, 0x9D},
                                                            {0x42, 0xAC},
                                                            {0x42, 0x10},
                                                            {0x42, 11},
                                                            {0x43, 0x90}}) {
        // The casts make the bytes print as numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(FindCoefficientByRead(command, p1), std::nullopt)
            << int(command) << ' ' << int(p1);
    }
}

TEST(CoefficientChecks, KeepTheLow16BitsOfAcceptedValuesOrNameTheFault) {
    struct Case {
        const char* Mirror;
        const char* Text;
        std::optional<int16_t> Value;
        std::string Error;
    };
    // Accepted texts run from -65536 to 65535 and keep their low 16 bits: 40000 becomes 40000 -
    // 65536 = -25536. The zero check on r10 and r20 looks at the kept value, so -65536 is refused
    // as zero, while 65536 already fails as too large. The phase shift has its own limits of -180
    // and 180.
    const Case cases[] = {
        {"b0", "100", 100, ""},
        {"b0", "-1", -1, ""},
        {"b0", "65535", -1, ""},
        {"b0", "40000", -25536, ""},
        {"b0", "-40000", 25536, ""},
        {"b0", "-65536", 0, ""},
        {"b0", "0", 0, ""},
        {"b0", "65536", std::nullopt, B0Message},
        {"b0", "-65537", std::nullopt, B0Message},
        {"b0", "abc", std::nullopt, B0Message},
        {"b0", "", std::nullopt, B0Message},
        {"b0", "1.5", std::nullopt, B0Message},
        {"r11", "x", std::nullopt,
         "The r1 coefficient has either:\n- an incorrect format, or\n- is too large."},
        {"r22", "x", std::nullopt,
         "The r2 coefficient has either:\n- an incorrect format, or\n- is too large."},
        {"r10", "0", std::nullopt, ZeroR0Message},
        {"r10", "-65536", std::nullopt, ZeroR0Message},
        {"r20", "0", std::nullopt, ZeroR0Message},
        {"r20", "65536", std::nullopt,
         "The r0 coefficient has either:\n- an incorrect format, or\n- is too large."},
        {"r20", "-1", -1, ""},
        {"r11", "0", 0, ""},
        {"phi", "180", 180, ""},
        {"phi", "-180", -180, ""},
        {"phi", "181", std::nullopt, PhaseMessage},
        {"phi", "-181", std::nullopt, PhaseMessage},
        {"phi", "x", std::nullopt, PhaseMessage},
        {"phi", "", std::nullopt, PhaseMessage},
    };
    for (const auto& c : cases) {
        const TCoefficientCheck check = CheckCoefficientText(Row(c.Mirror), c.Text);
        // Value and error are both compared, so a refusal that still carried a value, or an
        // accepted text with a message, would fail.
        EXPECT_EQ(check.Value, c.Value) << c.Mirror << " \"" << c.Text << '"';
        EXPECT_EQ(check.Error, c.Error) << c.Mirror << " \"" << c.Text << '"';
    }
}
