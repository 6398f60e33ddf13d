// Coefficient set files: the text written for a set, reading it back, what a hand-edited file
// may hold, and the exact message for each fault.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "rover/CoefficientSet.h"

namespace {
// A set file's messages name the coefficient as the file does.
std::string FormatMessage(const char* name) {
    return std::string("The ") + name +
           " coefficient has either:\n- an incorrect format, or\n- is too large.";
}
const std::string B0Message = FormatMessage("b0");
const std::string PhaseMessage =
    "The phi coefficient has either:\n- an incorrect format, or\n- is out of range (-180 to "
    "+180).";

// b0 b1 a1 d0 d1 c1 f0 f1 e1 h0 h1 g1 phi r10 r11 r12 r20 r21 r22
const TCoefficientValues Tuned = {4660, -1,    -32768, 32767, 0,      1,     -2, 100, -100, 256,
                                  -256, 12345, -180,   1,     -32768, 32767, -1, 2,   3};

// The lines of the file written for Tuned, without their line ends: line n is Lines[n - 1].
std::vector<std::string> TunedLines() {
    std::vector<std::string> lines;
    const std::string text = CoefficientSetText(Tuned);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::string_view lineEnd) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}
}  // namespace

TEST(CoefficientSetText, WritesAHeadingThenEveryMirrorInTableOrderWithCrLf) {
    EXPECT_EQ(CoefficientSetText(Tuned),
              "# Dorvik rover coefficients (G, H, P, L, phase shift, R1, R2)\r\n"
              "b0 = 4660\r\nb1 = -1\r\na1 = -32768\r\nd0 = 32767\r\nd1 = 0\r\nc1 = 1\r\n"
              "f0 = -2\r\nf1 = 100\r\ne1 = -100\r\nh0 = 256\r\nh1 = -256\r\ng1 = 12345\r\n"
              "phi = -180\r\nr10 = 1\r\nr11 = -32768\r\nr12 = 32767\r\nr20 = -1\r\nr21 = 2\r\n"
              "r22 = 3\r\n");
}

TEST(CoefficientSet, ReadsBackTheValuesItsTextWasMadeFrom) {
    TCoefficientValues extremes;
    extremes.fill(-32768);
    extremes[12] = 180;  // the phase shift's own limit
    TCoefficientValues minusOnes;
    minusOnes.fill(-1);
    for (const TCoefficientValues& values : {Tuned, extremes, minusOnes}) {
        const TCoefficientSetRead read = ReadCoefficientSet(CoefficientSetText(values));
        EXPECT_EQ(read.Error, "");
        EXPECT_EQ(read.Values, values);
    }
}

TEST(CoefficientSet, AcceptsCommentsBlanksAnyOrderAndEitherLineEnd) {
    // The set Tuned, edited by hand: values written as the dialogs accept them (65535 is -1,
    // 32768 is -32768), one per line in a shuffled order, no break after the last line.
    const std::vector<std::string> lines = {
        "# Bench tuning, 3 May",
        "",
        "   ",
        "r22 = 3",
        "\tb0\t=\t4660\t# G(s)",
        "b1=65535",
        "a1 = 32768",
        "d0 = 32767   ",
        "  d1 = -0",
        "c1 = 1#",
        "# f0 = 999",
        "f0 = -2",
        "f1 = 100",
        "e1 = -100",
        "h0 = 256",
        "h1 = -256",
        "g1 = 12345",
        "phi = -180",
        "r10 = 1",
        "r11 = -32768",
        "r12 = 32767",
        "r20 = -1",
        "r21 = 2  # last",
    };
    const std::string lf = Joined(lines, "\n");
    const std::string crLf = Joined(lines, "\r\n");
    const auto split = lines.begin() + 8;
    const std::string mixed = "\xEF\xBB\xBF" +
                              Joined(std::vector<std::string>(lines.begin(), split), "\r\n") +
                              Joined(std::vector<std::string>(split, lines.end()), "\n");
    for (const std::string& text : {lf, crLf, mixed, lf.substr(0, lf.size() - 1)}) {
        const TCoefficientSetRead read = ReadCoefficientSet(text);
        EXPECT_EQ(read.Error, "");
        EXPECT_EQ(read.Values, Tuned);
    }
}

TEST(CoefficientSet, NamesTheLineAndTheRuleOfTheFirstFault) {
    // Each case replaces one line of the file written for Tuned (line 2 is b0, line 14 phi,
    // line 15 r10, line 18 r20, line 19 r21).
    struct TCase {
        int Line;
        const char* Replacement;
        std::string Message;
    };
    const TCase cases[] = {
        {2, "b0 = 65536", "Line 2: " + B0Message},
        {2, "b0 = -65537", "Line 2: " + B0Message},
        {2, "b0 = abc", "Line 2: " + B0Message},
        {2, "b0 =", "Line 2: " + B0Message},
        {2, "b0 = 1.5", "Line 2: " + B0Message},
        {2, "b0 = +5", "Line 2: " + B0Message},
        {2, "b0 = 0x10", "Line 2: " + B0Message},
        {2, "b0 = 1 = 2", "Line 2: " + B0Message},
        {2, "b0 = 12 x  # a note", "Line 2: " + B0Message},
        // Named as the file names them, not as their dialogs do ("r1", "r0"): the message
        // once said "The r2 coefficient" for r22.
        {19, "r21 = 99999", "Line 19: " + FormatMessage("r21")},
        {20, "r22 = 99999", "Line 20: " + FormatMessage("r22")},
        {15, "r10 = 0", "Line 15: The r10 coefficient is zero."},
        {18, "r20 = -65536", "Line 18: The r20 coefficient is zero."},
        {14, "phi = 181", "Line 14: " + PhaseMessage},
        {14, "phi = -181", "Line 14: " + PhaseMessage},
        {14, "phi = 4660", "Line 14: " + PhaseMessage},
        {2, "b0 4660", "Line 2: The line \"b0 4660\" is not of the form name = value."},
        {2, "= 4660", "Line 2: The line \"= 4660\" is not of the form name = value."},
        {2, "x9 = 1", "Line 2: There is no coefficient named \"x9\"."},
        {2, "B0 = 1", "Line 2: There is no coefficient named \"B0\"."},
        {15, "r0 = 1", "Line 15: There is no coefficient named \"r0\"."},
        {2, "b 0 = 1", "Line 2: There is no coefficient named \"b 0\"."},
        {2, "\x1b[2Jb0\x7f = 1", "Line 2: There is no coefficient named \"\\x1b[2Jb0\\x7f\"."},
        {3, "b0 = 4660", "Line 3: The b0 coefficient was already given on line 2."},
        {20, " r12=1 ", "Line 20: The r12 coefficient was already given on line 17."},
        {3, "", "The b1 coefficient is missing."},
        {20, "# r22 = 3", "The r22 coefficient is missing."},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> lines = TunedLines();
        lines[c.Line - 1] = c.Replacement;
        for (const char* lineEnd : {"\r\n", "\n"}) {
            const TCoefficientSetRead read = ReadCoefficientSet(Joined(lines, lineEnd));
            EXPECT_EQ(read.Error, c.Message) << c.Replacement;
            EXPECT_FALSE(read.Values.has_value()) << c.Replacement;
        }
    }
}

TEST(CoefficientSet, ReportsFaultsInLineOrderThenTheFirstMissingName) {
    struct TCase {
        const char* Text;
        std::string Message;
    };
    const TCase cases[] = {
        {"", "The b0 coefficient is missing."},
        {"# nothing here\n\n", "The b0 coefficient is missing."},
        {"r22 = 3\nb1 = 1\n", "The b0 coefficient is missing."},
        {"b0 = 1\nb1 = x\nf0 = x\n",
         "Line 2: The b1 coefficient has either:\n- an incorrect "
         "format, or\n- is too large."},
        {"b0 = 1\nphi = 200\nb0 = 2\n", "Line 2: " + PhaseMessage},
        {"b0 = 1\nb0 = 2\nnonsense\n", "Line 2: The b0 coefficient was already given on line 1."},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ReadCoefficientSet(c.Text).Error, c.Message) << c.Text;
    }
}

TEST(CoefficientSet, RefusesASavedSetThatTheDialogsWouldRefuse) {
    // The mirrors take any 16-bit value the rover reports, so a saved set can hold a zero r0
    // (as the window's initial all-zero mirrors do) or a phase shift out of range; loading it
    // applies the dialogs' checks all the same.
    const TCoefficientValues zeros{};
    EXPECT_EQ(ReadCoefficientSet(CoefficientSetText(zeros)).Error,
              "Line 15: The r10 coefficient is zero.");
    TCoefficientValues wideShift = Tuned;
    wideShift[12] = 1000;
    EXPECT_EQ(ReadCoefficientSet(CoefficientSetText(wideShift)).Error, "Line 14: " + PhaseMessage);
}

// An endless file (/dev/zero) once grew the program's memory until it aborted: a line and a
// file are bounded, and what lies beyond is refused by its line's number.
TEST(CoefficientSet, RefusesALineOrAFileBeyondItsBoundByTheLinesNumber) {
    const std::string comment = "# " + std::string(MaxCoefficientLine - 2, 'c');
    const std::string set = CoefficientSetText(Tuned);
    std::string longFile = set;
    int lines = 20;
    while (longFile.size() <= MaxCoefficientSetBytes) {
        longFile += comment + "\r\n";
        ++lines;
    }
    struct TCase {
        const char* What;
        std::string Text;
        std::string Message;
    };
    const TCase cases[] = {
        {"the longest line", comment + "\r\n" + set, ""},
        {"a byte more", "x" + comment + "\n" + set, "Line 1: The line is longer than 256 bytes."},
        {"zeros without a line feed", std::string(MaxCoefficientSetBytes + 1, '\0'),
         "Line 1: The line is longer than 256 bytes."},
        {"the largest file", longFile.substr(0, MaxCoefficientSetBytes), ""},
        {"a byte more", longFile.substr(0, MaxCoefficientSetBytes + 1),
         "Line " + std::to_string(lines) +
             ": The file goes on beyond 65536 bytes; a coefficient set is far shorter."},
        {"a name with a NUL", set + std::string("b\0 = 1\n", 7),
         "Line 21: There is no coefficient named \"b\\0\"."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ReadCoefficientSet(c.Text).Error, c.Message);
    }
}
