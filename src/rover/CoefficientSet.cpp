/*
 * Converts between the coefficient values and the text of a set file. Both directions go by the
 * index in CoefficientTable, so a file may list its lines in any order and still fill the right
 * places.
 */
#include "rover/CoefficientSet.h"

#include "files/NameValueLines.h"
#include "files/QuotedText.h"

namespace {
constexpr std::string_view Heading =
    "# Dorvik rover coefficients (G, H, P, L, phase shift, R1, R2)";
}  // namespace

std::string CoefficientSetText(const TCoefficientValues& values) {
    std::string text(Heading);
    text += "\r\n";
    for (int i = 0; i < CoefficientCount; ++i) {
        // A 16-bit value in decimal, as "%hd" prints it.
        text +=
            std::string(CoefficientTable[i].Mirror) + " = " + std::to_string(values[i]) + "\r\n";
    }
    return text;
}

TCoefficientSetRead ReadCoefficientSet(std::string_view text) {
    TCoefficientValues values{};
    std::array<int, CoefficientCount> givenOnLine{};  // 0: not given yet
    const TNameValueLimits limits{MaxCoefficientLine, MaxCoefficientSetBytes, "a coefficient set"};
    // The callback answers each line with an empty string to accept it or with the message of its
    // fault. Values are stored as lines pass, but they are returned only if no fault is left at
    // the end.
    const std::string fault = ReadNameValueLines(text, limits, [&](const TNameValueLine& line) {
        const std::optional<int> index = FindCoefficientByName(line.Name);
        if (!index) {
            return "There is no coefficient named " + QuotedBytes(line.Name).toStdString() + ".";
        }
        if (givenOnLine[*index] != 0) {
            return "The " + std::string(line.Name) + " coefficient was already given on line " +
                   std::to_string(givenOnLine[*index]) + ".";
        }
        // Messages need the mirror name here, because r10 and r20 are both called "r0" in their
        // dialogs and the reader could not tell which line is meant.
        const TCoefficientCheck check =
            CheckCoefficientText(CoefficientTable[*index], line.Value, TCoefficientNaming::Mirror);
        if (!check.Value) {
            return check.Error;
        }
        values[*index] = *check.Value;
        givenOnLine[*index] = line.Number;
        return std::string();
    });
    if (!fault.empty()) {
        return {std::nullopt, fault};
    }
    // A line number left at 0 marks a name that never came, which keeps a missing coefficient
    // apart from one given as 0.
    for (int i = 0; i < CoefficientCount; ++i) {
        if (givenOnLine[i] == 0) {
            return {std::nullopt,
                    std::string("The ") + CoefficientTable[i].Mirror + " coefficient is missing."};
        }
    }
    return {values, {}};
}
