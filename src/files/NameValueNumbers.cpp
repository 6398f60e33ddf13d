/*
 * Converts the text of a value to a number, giving nothing when the text does not fit.
 */
#include "files/NameValueNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

std::optional<double> NumberValue(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // An empty text also leaves `end` at the terminator, hence its own test; "1e999" overflows to
    // infinity and is refused.
    if (text.empty() || *end != '\0' || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> WholeNumberValue(std::string_view value) {
    int v = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (error != std::errc() || end != value.data() + value.size()) {
        return std::nullopt;
    }
    return v;
}
