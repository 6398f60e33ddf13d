#pragma once

// Text in the Windows-1252 code page, the program's ANSI page: its files are written in it,
// and the packet texts are built in it and shown through it.

#include <QString>
#include <cstdint>
#include <string>

// Windows-1252 to Unicode, byte for byte (undefined bytes map to the C1 control of that value).
QString AnsiToUnicode(const std::string& ansi);
QChar AnsiToUnicode(uint8_t b);

// One byte per character; a character the page lacks becomes '?', as the system's own
// conversion does (a surrogate pair counts as one character).
std::string UnicodeToAnsi(const QString& text);
