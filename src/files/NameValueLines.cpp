/*
 * Walks a text line by line without copying it, passing each trimmed name and value to a callback
 * as views into that text. Limits are checked before a line is parsed, and the first fault,
 * whether found here or returned by the callback, ends the walk with its line number in front.
 */
#include "files/NameValueLines.h"

#include "files/QuotedText.h"

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

std::string LinePrefix(int line) {
    return "Line " + std::to_string(line) + ": ";
}

std::string ReadNameValueLines(std::string_view text, const TNameValueLimits& limits,
                               const std::function<std::string(const TNameValueLine&)>& take) {
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    size_t read = 0;  // bytes of the file up to the end of this line
    for (int line = 1; !text.empty(); ++line) {
        const size_t lineEnd = text.find('\n');
        std::string_view content = text.substr(0, lineEnd);
        const size_t lineBytes = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        text.remove_prefix(lineBytes);
        read += lineBytes;
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        // The length is measured before comments and blanks are removed, so a long comment is
        // refused too.
        if (content.size() > limits.LineBytes) {
            return LinePrefix(line) + "The line is longer than " +
                   std::to_string(limits.LineBytes) + " bytes.";
        }
        // The count grows line by line, so lines before the one that crosses the limit have
        // already been handed to `take`.
        if (read > limits.FileBytes) {
            return LinePrefix(line) + "The file goes on beyond " +
                   std::to_string(limits.FileBytes) + " bytes; " + limits.What + " is far shorter.";
        }
        content = Trimmed(content.substr(0, content.find('#')));
        if (content.empty()) {
            continue;
        }
        const size_t equals = content.find('=');
        const std::string_view name =
            Trimmed(content.substr(0, equals == std::string_view::npos ? 0 : equals));
        // Covers both a line without '=' and one like "= 4". Past this point '=' was found, so
        // equals + 1 is a valid start; "b0 =" passes with an empty value, which `take` has to
        // judge.
        if (name.empty()) {
            return LinePrefix(line) + "The line " + QuotedBytes(content).toStdString() +
                   " is not of the form name = value.";
        }
        if (std::string fault = take({line, name, Trimmed(content.substr(equals + 1))});
            !fault.empty()) {
            return LinePrefix(line) + fault;
        }
    }
    return {};
}
