/*
 * Encodes text in one pass: characters whose code equals their byte are copied, the rest are
 * looked up in a table made by inverting AnsiToUnicode on first use, so both directions agree.
 */
#include "protocol/AnsiEncoder.h"

#include <QHash>

#include "protocol/PacketText.h"

namespace {

// The page's characters outside Latin-1's one-to-one range, built from the decoding table.
const QHash<char16_t, char>& HighCharacters() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> bytes;
        for (int b = 0x80; b < 0xA0; ++b) {
            bytes.insert(AnsiToUnicode(static_cast<uint8_t>(b)).unicode(), static_cast<char>(b));
        }
        return bytes;
    }();
    return table;
}

}  // namespace

std::string UnicodeToAnsi(const QString& text) {
    std::string ansi;
    ansi.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // For example, U+00E9 becomes byte 0xE9 directly, while the euro sign, U+20AC, needs the
        // table.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            ansi += static_cast<char>(c);
        } else if (const auto high = HighCharacters().constFind(c);
                   high != HighCharacters().constEnd()) {
            ansi += *high;
        } else {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                // Steps over the second half of the pair, so that one emoji gives one '?' and not
                // two.
                ++i;
            }
            ansi += '?';
        }
    }
    return ansi;
}
