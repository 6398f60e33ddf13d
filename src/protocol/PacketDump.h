#pragma once

// The rows of the packet log and the dump file made of them, without any widget: a row keeps
// the raw window bytes it was made from, and its texts and dump line are built from those.

#include <QObject>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/ReceiveWindow.h"

// One framed window as the log keeps it: its status (a packet or a bad checksum) and the five
// window bytes, oldest first. Six bytes: a long log costs little.
struct TPacketLogRow {
    TLinkStatus Status = TLinkStatus::Incomplete;
    std::array<uint8_t, 5> Bytes = {};

    static TPacketLogRow FromWindow(TLinkStatus status, const TReceiveWindow& window);
    static TPacketLogRow FromPacket(TLinkStatus status, const Packet& packet);
    // The 8-bit texts of the "Raw" column and of the five byte columns. A bad-checksum row
    // has "Error: " and the oldest byte as its caption, and only a Command cell.
    std::string Caption() const;
    std::array<std::string, 5> Cells() const;
    // The five cells joined by commas and ended with CR LF.
    std::string DumpLine() const;
};

// Every row logged since the last Clear, oldest first; its texts are made when asked for.
// Rows are taken only while logging is enabled.
class TPacketLog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void SetEnabled(bool enabled) { Enabled = enabled; }
    // A row for a window with `status`, while enabled.
    void Add(TLinkStatus status, const Packet& packet);
    void Add(TLinkStatus status, const TReceiveWindow& window) { Add(status, window.AsPacket()); }
    void Append(const TPacketLogRow& row);
    void Clear() { Rows.clear(); }
    int Count() const { return static_cast<int>(Rows.size()); }
    const TPacketLogRow& Row(int i) const { return Rows[static_cast<size_t>(i)]; }
    // The dump file: one line per row.
    std::string DumpText() const;

signals:
    // A row was appended.
    void RowAdded();

private:
    bool Enabled = false;
    std::vector<TPacketLogRow> Rows;
};
