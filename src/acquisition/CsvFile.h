#pragma once

// The acquisition file: the memo's text as plain lines, each ending in CR LF, in the ANSI
// code page, without a byte-order mark or header. Text the operator typed is saved as typed.

#include <QByteArray>
#include <QString>

// The file's bytes for a memo text: every break becomes CR LF (CR LF, CR and LF all count as
// one), so each line the graphs wrote ends in CR LF and a last line typed without a break
// gets none. An empty text gives no bytes.
QByteArray CsvFileBytes(const QString& memoText);
