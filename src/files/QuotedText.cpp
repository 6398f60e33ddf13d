/*
 * Builds a quoted, length-limited copy of a text for messages. Both entry points go through their
 * input one character at a time, pass it on as it is or escaped, and let Append decide whether it
 * still fits; the closing quote is added either way.
 */
#include "files/QuotedText.h"

namespace {

// The escape of one character of a message, or an empty string when it is shown as it is.
QString Escape(char32_t c) {
    switch (c) {
        case U'\0':
            return QStringLiteral("\\0");
        case U'\t':
            return QStringLiteral("\\t");
        case U'\n':
            return QStringLiteral("\\n");
        case U'\r':
            return QStringLiteral("\\r");
        default:
            break;
    }
    return c < 0x100 ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                     : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

bool IsShownAsItIs(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            return true;
    }
}

// Appends `piece` unless the quoted text is full; false once it is.
bool Append(QString& quoted, QStringView piece, qsizetype maxShown) {
    // The opening quote is not counted. A piece goes in whole or not at all, so an escape is never
    // cut: with 78 of 80 characters used, a four-character "\x1b" would make 82 and gives way to
    // the dots.
    if (quoted.size() - 1 + piece.size() > maxShown) {
        quoted += QStringLiteral("...");
        return false;
    }
    quoted += piece;
    return true;
}

}  // namespace

QString QuotedBytes(std::string_view bytes, qsizetype maxShown) {
    QString quoted(QLatin1Char('"'));
    for (const char byte : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and fail to escape as two
        // digits.
        const auto c = static_cast<unsigned char>(byte);
        const bool printable = c >= 0x20 && c < 0x7F;
        const QChar shown = QLatin1Char(char(c));
        if (!Append(quoted, printable ? QStringView(&shown, 1) : QStringView(Escape(c)),
                    maxShown)) {
            break;
        }
    }
    return quoted + QLatin1Char('"');
}

QString QuotedText(QStringView text, qsizetype maxShown) {
    QString quoted(QLatin1Char('"'));
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is one character; a lone surrogate is escaped as one.
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const char32_t c =
            pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        const QString escaped = IsShownAsItIs(c) ? QString() : Escape(c);
        if (!Append(quoted, escaped.isEmpty() ? text.sliced(i, units) : QStringView(escaped),
                    maxShown)) {
            break;
        }
        i += units;
    }
    return quoted + QLatin1Char('"');
}
