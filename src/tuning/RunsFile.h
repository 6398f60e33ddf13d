#pragma once

// The runs file: runs saved with their samples, coefficients and figures, so that a session's
// tries can be compared with another's. docs/runs.md describes the format.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tuning/Run.h"

inline constexpr int RunsFormatVersion = 1;
// A run takes about 4 kB: a line longer than MaxRunsLine (its line end not counted) and a file
// longer than MaxRunsFileBytes (some 16,000 runs) are refused, naming the line, so that an
// endless file (/dev/zero) is read no further than that.
inline constexpr size_t MaxRunsLine = 4096;
inline constexpr size_t MaxRunsFileBytes = 64 * 1024 * 1024;
// How a runs file begins, before its format version.
inline constexpr std::string_view RunsFileMagic = "# dorvik runs ";

// The text of a runs file holding `runs`, in order (their ids and sources are not kept).
std::string RunsFileText(std::span<const TRun* const> runs);

// The outcome of reading a runs file: every run of it, or none and the message for the first
// fault, "Line 12: ..." naming its line. `text` is the file's first MaxRunsFileBytes + 1 bytes
// or fewer.
struct TRunsFileRead {
    std::vector<TRun> Runs;
    std::string Error;
};
TRunsFileRead ReadRunsFile(std::string_view text);
