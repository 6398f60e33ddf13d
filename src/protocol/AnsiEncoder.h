#pragma once

// Unicode to the Windows-1252 code page (the program's ANSI page), the reverse of
// AnsiToUnicode in PacketText.h.

#include <QString>
#include <string>

// One byte per character; a character the page lacks becomes '?', as the system's own
// conversion does (a surrogate pair counts as one character).
std::string UnicodeToAnsi(const QString& text);
