#pragma once

// The acquisition file: the memo's text as plain lines, each ending in CR LF, in the ANSI
// code page, without a byte-order mark or header.

#include <QByteArray>
#include <QString>

// The file's bytes for a memo text. Every line, the last one included, ends in CR LF; a
// break at the very end of the text closes the last line and adds no empty one. CR LF, CR
// and LF all count as one break. An empty text gives no bytes.
QByteArray CsvFileBytes(const QString& memoText);
