#pragma once

// The plain `name = value` text files the operator writes by hand (coefficient sets,
// experiments): lines end in LF or CR LF; a '#' starts a comment that runs to the end of its
// line; blank lines and blanks (spaces, tabs) around names and values are ignored, and so is a
// UTF-8 byte-order mark at the start. Every other line is split at its first '='. Such a file
// is short: a line or a file beyond its limits is refused, naming the line, so that an endless
// input (/dev/zero) ends at once.

#include <functional>
#include <string>
#include <string_view>

struct TNameValueLine {
    int Number;  // 1 for the first line of the text
    std::string_view Name;
    std::string_view Value;
};

struct TNameValueLimits {
    size_t LineBytes;  // of a line, its line end not counted
    size_t FileBytes;
    const char* What;  // "a coefficient set", in the message for a file too long
};

// "Line 3: "
std::string LinePrefix(int line);

// Hands every line that holds something to `take`, in order, and stops at the first fault:
// - "The line is longer than 256 bytes.";
// - "The file goes on beyond 65536 bytes; a coefficient set is far shorter.";
// - "The line "b0 4" is not of the form name = value." (the line quoted, QuotedBytes);
// - or the message `take` returns to refuse a line.
// Returns that fault after LinePrefix, or empty when every line was taken. `text` need hold
// no more than the file's first FileBytes + 1 bytes.
std::string ReadNameValueLines(std::string_view text, const TNameValueLimits& limits,
                               const std::function<std::string(const TNameValueLine&)>& take);
