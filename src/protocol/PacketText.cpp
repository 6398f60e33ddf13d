/*
 * Turns single bytes into the strings shown in the packet boxes, log cells and byte lists, and
 * holds the fixed table of preset packets. The numbers go through one printf helper, and a
 * character is appended afterwards as a raw 8-bit char, so a result may contain a zero byte.
 */
#include "protocol/PacketText.h"

#include <cstdio>

namespace {

// A format may use fewer than two values, as printf ignores the surplus; such callers pass 0 for
// `b`. The longest result here, " 0xFF 255  '", has 12 characters, well within the 32.
std::string Format(const char* format, unsigned a, unsigned b) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Left padding: two spaces for every digit short of `width`.
std::string Padded(const std::string& digits, size_t width) {
    // The comparison guards an unsigned subtraction that would wrap for digits longer than
    // `width`. "7" at width 3 gets four spaces.
    return std::string(2 * (width > digits.size() ? width - digits.size() : 0), ' ') + digits;
}

// Indexed by the byte value, so the order matters: entry 27 is ESC.
const char* const ControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                      "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                      "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                      "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

}  // namespace

std::string ByteDisplayText(uint8_t b) {
    // The character stays out of the format: a zero byte printed there would end the C string
    // early.
    return Format(" 0x%02X %u  '", b, b) + static_cast<char>(b) + "'";
}

std::string HexByteText(uint8_t b) {
    return Format(" 0x%02X", b, 0);
}

std::string LogCellText(uint8_t b) {
    if (b < 0x20) {
        return HexByteText(b);
    }
    return Format(" 0x%02X %u '", b, b) + static_cast<char>(b) + "'";
}

std::string ByteListText(uint8_t b) {
    // For 65 the whole entry becomes "  65  41   A".
    std::string text = Padded(std::to_string(b), 3) + "  " + Padded(Format("%X", b, 0), 2);
    if (b < 32) {
        text += std::string("   ") + ControlNames[b];
    } else if (b == 32) {
        text += "   SPACE";
    } else if (b == 125 || b == 126) {
        // These two get one space less than the other characters, so their test must precede `b <
        // 127`, which matches them too.
        text += std::string("  ") + static_cast<char>(b);
    } else if (b < 127) {
        text += std::string("   ") + static_cast<char>(b);
    } else if (b == 127) {
        text += "   DEL";
    }
    // Bytes from 128 up match no branch and end after their hex digits.
    return text;
}

// Built on the first call and shared by reference afterwards. The command alone does not identify
// an entry, since several share 0x09. A list shorter than CatalogueSize would still compile,
// leaving entries with a null Text.
const std::array<TCatalogueEntry, CatalogueSize>& Catalogue() {
    using P = TCatalogueEntry::Preset;
    constexpr auto L = P::Locked;
    constexpr auto E = P::Enabled;
    constexpr auto K = P::Kept;
    static const std::array<TCatalogueEntry, CatalogueSize> entries = {{
        {"0x04  Special - Startup", 0x04, {{{0, L}, {0, L}, {0, L}}}},
        {"0x07  EEPROM - Program byte", 0x07, {{{0, K}, {0, K}, {0, K}}}},
        {"0x08  EEPROM - Get byte", 0x08, {{{0, K}, {0, K}, {0, K}}}},
        {"0x09  Special - Get values", 0x09, {{{103, L}, {105, L}, {10, L}}}},
        {"0x09  Special - Start bootloader", 0x09, {{{98, L}, {108, L}, {10, L}}}},
        {"0x09  Special - Toggle debug mode", 0x09, {{{100, L}, {106, L}, {10, L}}}},
        {"0x09  Special - Get intervals", 0x09, {{{105, L}, {103, L}, {10, L}}}},
        {"0x09  Special - Get starts", 0x09, {{{115, L}, {125, L}, {10, L}}}},
        {"0x09  Special - Get version", 0x09, {{{118, L}, {120, L}, {10, L}}}},
        {"0x09  Special - Get serial number", 0x09, {{{122, L}, {116, L}, {10, L}}}},
        {"0x09  Special - Get rover control mode", 0x09, {{{99, L}, {109, L}, {10, L}}}},
        {"0x09  Special - Set rover control mode", 0x09, {{{99, L}, {0, E}, {0, L}}}},
        {"0x09  Special - Get rover semester number", 0x09, {{{109, L}, {99, L}, {10, L}}}},
        {"0x09  Special - Set rover semester number", 0x09, {{{109, L}, {0, E}, {0, L}}}},
        {"0x0a  Comms - Get mode", 0x0A, {{{1, L}, {0, L}, {0, L}}}},
        {"0x0a  Comms - Set mode", 0x0A, {{{2, L}, {0, E}, {0, L}}}},
        {"0x12  PWM - Set pulse width", 0x12, {{{0, E}, {0, E}, {0, E}}}},
        {"0x31  ATD - Set Mode", 0x31, {{{0, E}, {0, E}, {0, L}}}},
        {"0x32  ATD - Get State", 0x32, {{{0, E}, {0, L}, {0, L}}}},
        {"0x40 Wave - Get Mode", 0x40, {{{1, L}, {0, L}, {0, L}}}},
        {"0x40 Wave - Set Mode", 0x40, {{{2, L}, {0, E}, {0, L}}}},
        {"0x41 Wave - Send Message", 0x41, {{{0, E}, {0, L}, {0, L}}}},
    }};
    return entries;
}
