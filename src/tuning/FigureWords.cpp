/*
 * Turns a step figure into one word of text, either its number or the word for why it is missing,
 * and such a word back into its gap; one table serves both directions.
 */
#include "tuning/FigureWords.h"

#include <charconv>

namespace {
struct TGapWord {
    TStepGap Gap;
    const char* Word;
};
constexpr TGapWord GapWords[] = {
    {TStepGap::NoStep, "no-step"},
    {TStepGap::NeverReaches90, "never-reaches-90"},
    {TStepGap::NotSettled, "not-settled"},
    {TStepGap::Wrapped, "wrapped"},
};
}  // namespace

const char* GapWord(TStepGap gap) {
    for (const TGapWord& word : GapWords) {
        if (word.Gap == gap) {
            return word.Word;
        }
    }
    // A gap without an entry in GapWords ends here, so a new one needs its line there.
    return "";
}

std::optional<TStepGap> GapOfWord(std::string_view word) {
    for (const TGapWord& gap : GapWords) {
        if (word == gap.Word) {
            return gap.Gap;
        }
    }
    return std::nullopt;
}

std::string ShortestNumber(double value) {
    // The shortest form of a double takes at most 24 characters, as -2.2250738585072014e-308 does.
    // to_chars writes no terminating null, so the string is built up to `end`.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

std::string FigureWord(const TStepFigure& figure) {
    return figure.Value ? ShortestNumber(*figure.Value) : GapWord(figure.Gap);
}
