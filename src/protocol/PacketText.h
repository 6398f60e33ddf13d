#pragma once

// Texts of bytes and packets as the window shows them. Bytes are built as 8-bit text in the
// Windows-1252 code page (the format's ANSI page); AnsiToUnicode (files/AnsiText.h) converts
// them for display.

#include <array>
#include <cstdint>
#include <string>

#include "files/AnsiText.h"

// " 0x41 65  'A'": hex, decimal and the byte as a character (Tx and Rx boxes).
std::string ByteDisplayText(uint8_t b);
// " 0x41": the byte in hexadecimal only.
std::string HexByteText(uint8_t b);
// A packet-log cell: " 0x41 65 'A'", or " 0x04" for bytes below 0x20.
std::string LogCellText(uint8_t b);
// Entry b of the 256-entry byte lists, "    0    0   NUL" ... "255  FF".
std::string ByteListText(uint8_t b);

// One entry of the Automatic Packet catalogue.
struct TCatalogueEntry {
    enum class Preset : uint8_t { Locked, Enabled, Kept };
    struct Parameter {
        uint8_t Value;
        Preset How;
    };
    const char* Text;
    uint8_t Command;
    std::array<Parameter, 3> Parameters;
};

constexpr int CatalogueSize = 22;
const std::array<TCatalogueEntry, CatalogueSize>& Catalogue();
