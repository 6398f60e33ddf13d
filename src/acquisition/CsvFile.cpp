/*
 * Copies the memo line by line, converting each line to the ANSI code page and writing CR LF for
 * whatever break ended it.
 */
#include "acquisition/CsvFile.h"

#include "files/AnsiText.h"

QByteArray CsvFileBytes(const QString& memoText) {
    QByteArray bytes;
    bytes.reserve(memoText.size() + memoText.size() / 4);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < memoText.size(); ++i) {
        const QChar c = memoText[i];
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        bytes += QByteArray::fromStdString(UnicodeToAnsi(memoText.mid(lineStart, i - lineStart)));
        bytes += "\r\n";
        // CR LF is one break; without skipping the LF it would add an empty line.
        if (c == u'\r' && i + 1 < memoText.size() && memoText[i + 1] == u'\n') {
            ++i;
        }
        lineStart = i + 1;
    }
    if (lineStart < memoText.size()) {
        // A last line typed without a break is saved as typed.
        bytes += QByteArray::fromStdString(UnicodeToAnsi(memoText.mid(lineStart)));
    }
    return bytes;
}
