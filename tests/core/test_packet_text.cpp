// The texts of bytes in the packet boxes, the log cells and the byte lists.

#include <gtest/gtest.h>

#include "protocol/Packet.h"
#include "protocol/PacketText.h"

// Compares ready-made texts with literal strings: first single bytes as lists, packet boxes and
// log cells show them, then Windows-1252 characters. The last test turns to whole packets and
// checks the fifth byte against XOR sums of the four before it.
TEST(PacketText, ByteListEntriesReadAsTheLayoutLists) {
    const std::pair<int, const char*> cases[] = {
        {0, "    0    0   NUL"},  {10, "  10    A   LF"}, {16, "  16  10   DLE"},
        {32, "  32  20   SPACE"}, {65, "  65  41   A"},   {100, "100  64   d"},
        {125, "125  7D  }"},      {126, "126  7E  ~"},    {127, "127  7F   DEL"},
        {128, "128  80"},         {255, "255  FF"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ByteListText(static_cast<uint8_t>(value)), text) << value;
    }
}

TEST(PacketText, DisplayAndLogCellsDifferOnlyInTheSpaceBeforeTheApostrophe) {
    EXPECT_EQ(ByteDisplayText(0x41), " 0x41 65  'A'");
    EXPECT_EQ(LogCellText(0x41), " 0x41 65 'A'");
    // The bell character stands raw between the apostrophes, whereas 0x04 below ends after its hex
    // form.
    EXPECT_EQ(ByteDisplayText(0x07), std::string(" 0x07 7  '\a'"));
    EXPECT_EQ(LogCellText(0x04), " 0x04");
    EXPECT_EQ(LogCellText(0x2C), " 0x2C 44 ','");
    EXPECT_EQ(LogCellText(0x80), std::string(" 0x80 128 '\x80'"));
}

TEST(PacketText, AnsiBytesShowAsWindows1252) {
    EXPECT_EQ(AnsiToUnicode(uint8_t(0x80)), QChar(0x20AC));
    EXPECT_EQ(AnsiToUnicode(uint8_t(0xE9)), QChar(0xE9));
    EXPECT_EQ(AnsiToUnicode(uint8_t(0x81)), QChar(0x81));
}

TEST(Packet, ChecksumCoversTheCommandByteAsSent) {
    EXPECT_EQ(Packet::Make(0x04, 0, 0, 0).Checksum, 0x04);
    // 0x20 ^ 0x01 = 0x21, ^ 0x34 = 0x15, ^ 0x12 = 0x07.
    EXPECT_EQ(Packet::Make(0x20, 1, 0x34, 0x12).Checksum, 0x07);
    // 512 is 0x200, so just its low byte 0 is sent and summed.
    EXPECT_EQ(Packet::Make(0x12, 3, 512, 2).Bytes(), (std::array<uint8_t, 5>{0x12, 3, 0, 2, 0x13}));
    EXPECT_EQ(Packet::Make(0x8A, 2, 1, 0).Checksum, 0x89);
    // -1000 is 0xFC18 in 16 bits and goes out low byte first.
    EXPECT_EQ(Packet::MakeValue(0x10, 1, -1000).Bytes(),
              (std::array<uint8_t, 5>{0x10, 1, 0x18, 0xFC, 0x10 ^ 1 ^ 0x18 ^ 0xFC}));
}
