/*
 * Turns framed five-byte windows into log rows, and rows into text. A row keeps only status and
 * raw bytes; Cells formats them on request, and DumpLine and DumpText build on it. Any status but
 * Packet shows the oldest byte alone.
 */
#include "protocol/PacketDump.h"

#include "protocol/PacketText.h"

TPacketLogRow TPacketLogRow::FromWindow(TLinkStatus status, const TReceiveWindow& window) {
    return FromPacket(status, window.AsPacket());
}

TPacketLogRow TPacketLogRow::FromPacket(TLinkStatus status, const Packet& packet) {
    return TPacketLogRow{status, packet.Bytes()};
}

void TPacketLog::Add(TLinkStatus status, const Packet& packet) {
    if (Enabled) {
        Append(TPacketLogRow::FromPacket(status, packet));
    }
}

// Ignores Enabled, which only Add checks.
void TPacketLog::Append(const TPacketLogRow& row) {
    Rows.push_back(row);
    emit RowAdded();
}

std::string TPacketLogRow::Caption() const {
    if (Status == TLinkStatus::Packet) {
        return std::string(Bytes.begin(), Bytes.end());
    }
    return "Error: " + std::string(1, static_cast<char>(Bytes[0]));
}

std::array<std::string, 5> TPacketLogRow::Cells() const {
    std::array<std::string, 5> cells;
    if (Status == TLinkStatus::Packet) {
        for (int i = 0; i < 5; ++i) {
            cells[i] = LogCellText(Bytes[i]);
        }
    } else {
        // Whatever its value, the dropped byte is shown in hexadecimal only.
        cells[0] = HexByteText(Bytes[0]);
    }
    return cells;
}

std::string TPacketLogRow::DumpLine() const {
    const std::array<std::string, 5> cells = Cells();
    std::string line = cells[0];
    // Empty cells keep their commas, so a bad-checksum row still has five fields.
    for (int i = 1; i < 5; ++i) {
        line += ',';
        line += cells[i];
    }
    return line + "\r\n";
}

std::string TPacketLog::DumpText() const {
    std::string text;
    // Five cells of up to 13 characters, four commas and CR LF make 71 bytes, within the 72
    // reserved per row.
    text.reserve(Rows.size() * 72);
    for (const TPacketLogRow& row : Rows) {
        text += row.DumpLine();
    }
    return text;
}
