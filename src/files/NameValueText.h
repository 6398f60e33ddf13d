#pragma once

// The `name = value` text files of the program (profiles, models): lines end in LF or CR LF,
// a '#' starts a comment that runs to the end of its line, blank lines and blanks (spaces,
// tabs) around names and values are ignored, and so is a UTF-8 byte-order mark at the start.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The most a profile or a model file may hold: far more than either ever does, so that an
// endless file (/dev/zero) is refused after this much.
inline constexpr size_t MaxNameValueFileBytes = 64 * 1024;

struct TNameValueLine {
    int Line;  // 1 for the first line of the text
    std::string_view Name;
    std::string_view Value;
};

struct TNameValueRead {
    std::vector<TNameValueLine> Lines;  // in the order of the text
    int BadLine = 0;                    // the first line that is not `name = value`; 0: none
};

// `text` without the blanks (spaces, tabs) at its ends.
std::string_view TrimmedBlanks(std::string_view text);

// The text's `name = value` lines; the views point into `text`.
TNameValueRead ReadNameValueLines(std::string_view text);

// A value as a number (as strtod reads it, finite) or a whole number in the int range; nothing
// for any other text.
std::optional<double> NumberValue(std::string_view value);
std::optional<int> WholeNumberValue(std::string_view value);
