#pragma once

// A coefficient set file: the nineteen coefficient mirrors as plain `name = value` lines, so
// that a tuned set can be saved, edited and uploaded again.
//
// The file, as written: the comment line "# Dorvik rover coefficients (G, H, P, L, phase shift,
// R1, R2)", then one line per coefficient in table order, "b0 = 4660" ... "r22 = -1", the
// value as "%hd" prints it; every line ends in CR LF, like the program's other files.
//
// As read: lines end in LF or CR LF; a '#' starts a comment that runs to the end of its line;
// blank lines and blanks (spaces, tabs) around names and values are ignored, and so is a
// UTF-8 byte-order mark at the start. Every other line is `name = value`, split at its first
// '=', with a mirror name of CoefficientTable (b0 ... r22, as written, case included). All
// nineteen must be present, each once, in any order. Each value passes the dialogs' own check
// (CheckCoefficientText), so 65535 loads as -1 and a zero r0 or a phase shift outside -180 to
// 180 is refused, even though a set saved from read-back mirrors can hold one. A message names
// a coefficient by its name in the file ("The r22 coefficient", not the dialog's "r2").
//
// A set is a few hundred bytes: a line longer than MaxCoefficientLine and a file longer than
// MaxCoefficientSetBytes are refused, naming the line, so that an endless file (/dev/zero) is
// read no further than that.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rover/CoefficientTable.h"

inline constexpr size_t MaxCoefficientLine = 256;  // bytes of a line, its line end not counted
inline constexpr size_t MaxCoefficientSetBytes = 64 * 1024;

// The nineteen coefficients in the order of CoefficientTable.
using TCoefficientValues = std::array<int16_t, CoefficientCount>;

// The text of a set file for these values.
std::string CoefficientSetText(const TCoefficientValues& values);

// The outcome of reading a set file: all nineteen values, or the message for its first fault.
struct TCoefficientSetRead {
    std::optional<TCoefficientValues> Values;
    std::string Error;
};

// Reads a set file's text: the file's first MaxCoefficientSetBytes + 1 bytes or fewer, so that
// a longer file is seen to be too long. Faults are reported in line order, then the missing
// names in table order; the first one found is the message, in the dialogs' style, quoting what
// was found (QuotedBytes):
// - a bad value: "Line 7: " followed by the dialog's message for that coefficient;
// - "Line 3: The line "b0 4" is not of the form name = value.";
// - "Line 3: There is no coefficient named "x9".";
// - "Line 9: The b0 coefficient was already given on line 2.";
// - "Line 4: The line is longer than 256 bytes.";
// - "Line 812: The file goes on beyond 65536 bytes; a coefficient set is far shorter.";
// - "The b1 coefficient is missing.".
TCoefficientSetRead ReadCoefficientSet(std::string_view text);
