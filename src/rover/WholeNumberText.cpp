/*
 * Turns typed text into a signed 32-bit number or nothing: blanks are trimmed from both ends, a
 * minus sign is taken off, and the remaining digits are added up against a limit that depends on
 * the sign.
 */
#include "rover/WholeNumberText.h"

#include <cstdint>

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

std::optional<int32_t> ParseWholeNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    // Catches blank text and a lone minus sign.
    if (text.empty()) {
        return std::nullopt;
    }
    // Accumulated as a magnitude so that -2147483648 is reachable.
    const int64_t limit = negative ? int64_t(INT32_MAX) + 1 : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the text is.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
