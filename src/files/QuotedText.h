#pragma once

// What a message quotes: a piece of a file, a name the operator gave. In double quotes, with
// every control character escaped ("\t", "\r", "\n", "\0", "\x1b", "\u202e"), so that nothing
// quoted moves the terminal's cursor, colours it or ends the message early, and cut after
// `maxShown` characters of the quoted text with "..." before the closing quote, so that a
// message stays readable whatever the file held. A backslash is left as it is (Windows paths).

#include <QString>
#include <QStringView>
#include <string_view>

// A piece of a file is quoted to a line's worth; a name to the length of a long path, so that a
// file's name is shown whole however deep its folder.
inline constexpr qsizetype QuotedLength = 80;
inline constexpr qsizetype QuotedNameLength = 256;

// Bytes of a file: printable ASCII as is, every other byte as "\xHH".
QString QuotedBytes(std::string_view bytes, qsizetype maxShown = QuotedLength);

// Text (a file's or a port's name, an argument): control and format characters (C0, DEL, C1,
// bidirectional overrides, line separators) and lone surrogates escaped, the rest as it is.
QString QuotedText(QStringView text, qsizetype maxShown = QuotedNameLength);
