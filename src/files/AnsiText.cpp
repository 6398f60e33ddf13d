/*
 * Converts text between Windows-1252 bytes and Unicode, with one table serving both directions:
 * decoding indexes it by byte, and encoding looks characters up in a hash filled by decoding bytes
 * 0x80 to 0x9F.
 */
#include "files/AnsiText.h"

#include <QHash>

namespace {

// Unicode of the Windows-1252 bytes 0x80..0x9F.
const char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The page's characters outside Latin-1's one-to-one range, built from the decoding table.
const QHash<char16_t, char>& HighCharacters() {
    // Filled once, on the first call; later calls return the same hash, so iterators from separate
    // calls can be compared.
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

QChar AnsiToUnicode(uint8_t b) {
    if (b >= 0x80 && b < 0xA0) {
        // Byte 0x93 takes entry 19, U+201C.
        return QChar(Cp1252High[b - 0x80]);
    }
    return QChar(static_cast<char16_t>(b));
}

QString AnsiToUnicode(const std::string& ansi) {
    QString text;
    text.reserve(static_cast<qsizetype>(ansi.size()));
    for (char c : ansi) {
        text.append(AnsiToUnicode(static_cast<uint8_t>(c)));
    }
    return text;
}

std::string UnicodeToAnsi(const QString& text) {
    std::string ansi;
    ansi.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // These characters equal their byte. U+0080 to U+009F must go through the hash: U+0081 is
        // found there, but U+0080 is not and becomes '?', since byte 0x80 stands for U+20AC.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            ansi += static_cast<char>(c);
        } else if (const auto high = HighCharacters().constFind(c);
                   high != HighCharacters().constEnd()) {
            ansi += *high;
        } else {
            // Skipping the low half keeps a pair to one '?'; a lone surrogate also gives one.
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
            }
            ansi += '?';
        }
    }
    return ansi;
}
