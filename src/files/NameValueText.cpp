/*
 * Splits a text into trimmed name and value views and collects them in a list, with helpers that
 * turn a value into a number. Reading stops at the first malformed line, so a nonzero BadLine
 * means that Lines holds only the pairs before it.
 */
#include "files/NameValueText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string_view TrimmedBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

TNameValueRead ReadNameValueLines(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    TNameValueRead read;
    for (int line = 1; !text.empty(); ++line) {
        const size_t lineEnd = text.find('\n');
        std::string_view content = text.substr(0, lineEnd);
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        content = TrimmedBlanks(content.substr(0, content.find('#')));
        // The carriage return is not a blank, so it survives the first trim and shields the blanks
        // before it: "b0 = 4 \r" needs the second trim to end in "4". After a comment it has
        // already gone with the comment.
        if (content.ends_with('\r')) {
            content = TrimmedBlanks(content.substr(0, content.size() - 1));
        }
        if (content.empty()) {
            continue;
        }
        const size_t equals = content.find('=');
        const std::string_view name =
            TrimmedBlanks(content.substr(0, equals == std::string_view::npos ? 0 : equals));
        if (name.empty()) {
            read.BadLine = line;
            return read;
        }
        read.Lines.push_back({line, name, TrimmedBlanks(content.substr(equals + 1))});
    }
    return read;
}

std::optional<double> NumberValue(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> WholeNumberValue(std::string_view value) {
    int v = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
    // Parsing must reach the end, so "12.5" stops at the point and is refused, as is a number
    // beyond int.
    if (error != std::errc() || end != value.data() + value.size()) {
        return std::nullopt;
    }
    return v;
}
