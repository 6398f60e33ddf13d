#include "rover/CoefficientSet.h"

#include "files/QuotedText.h"

namespace {
constexpr std::string_view Heading =
    "# Dorvik rover coefficients (G, H, P, L, phase shift, R1, R2)";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

TCoefficientSetRead Fault(std::string message) {
    return {std::nullopt, std::move(message)};
}

std::string LinePrefix(int line) {
    return "Line " + std::to_string(line) + ": ";
}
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
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    TCoefficientValues values{};
    std::array<int, CoefficientCount> givenOnLine{};  // 0: not given yet
    size_t read = 0;                                  // bytes of the file before this line
    for (int line = 1; !text.empty(); ++line) {
        const size_t lineEnd = text.find('\n');
        std::string_view content = text.substr(0, lineEnd);
        const size_t lineBytes = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        text.remove_prefix(lineBytes);
        read += lineBytes;
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        if (content.size() > MaxCoefficientLine) {
            return Fault(LinePrefix(line) + "The line is longer than " +
                         std::to_string(MaxCoefficientLine) + " bytes.");
        }
        if (read > MaxCoefficientSetBytes) {
            return Fault(LinePrefix(line) + "The file goes on beyond " +
                         std::to_string(MaxCoefficientSetBytes) +
                         " bytes; a coefficient set is far shorter.");
        }
        content = Trimmed(content.substr(0, content.find('#')));
        if (content.empty()) {
            continue;
        }

        const size_t equals = content.find('=');
        const std::string_view name =
            Trimmed(content.substr(0, equals == std::string_view::npos ? 0 : equals));
        if (name.empty()) {
            return Fault(LinePrefix(line) + "The line " + QuotedBytes(content).toStdString() +
                         " is not of the form name = value.");
        }
        const std::optional<int> index = FindCoefficientByName(name);
        if (!index) {
            return Fault(LinePrefix(line) + "There is no coefficient named " +
                         QuotedBytes(name).toStdString() + ".");
        }
        if (givenOnLine[*index] != 0) {
            return Fault(LinePrefix(line) + "The " + std::string(name) +
                         " coefficient was already given on line " +
                         std::to_string(givenOnLine[*index]) + ".");
        }
        const TCoefficientCheck check = CheckCoefficientText(
            CoefficientTable[*index], content.substr(equals + 1), TCoefficientNaming::Mirror);
        if (!check.Value) {
            return Fault(LinePrefix(line) + check.Error);
        }
        values[*index] = *check.Value;
        givenOnLine[*index] = line;
    }
    for (int i = 0; i < CoefficientCount; ++i) {
        if (givenOnLine[i] == 0) {
            return Fault(std::string("The ") + CoefficientTable[i].Mirror +
                         " coefficient is missing.");
        }
    }
    return {values, {}};
}
