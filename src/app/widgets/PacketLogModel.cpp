/*
 * Feeds a table view from the packet log, one log row to each table row. Shown, the number of rows
 * the view has been told of, stands between the two: rowCount and data answer from it, so rows
 * appended to the log stay out of sight until ShowNewRows announces them.
 */
#include "app/widgets/PacketLogModel.h"

#include "protocol/PacketDump.h"
#include "protocol/PacketText.h"

namespace {
const char* const Headers[6] = {"Raw",         "Command",     "Parameter 1",
                                "Parameter 2", "Parameter 3", "Checksum"};
}  // namespace

TPacketLogModel::TPacketLogModel(const TPacketLog& log, QObject* parent)
    : QAbstractTableModel(parent), Log(log) {}

void TPacketLogModel::ShowNewRows() {
    if (Log.Count() > Shown) {
        // Both ends are inclusive: with 3 rows shown and 5 in the log, rows 3 to 4 are inserted.
        // Shown must change between the begin and end calls.
        beginInsertRows({}, Shown, Log.Count() - 1);
        Shown = Log.Count();
        endInsertRows();
    }
}

void TPacketLogModel::ShowCleared() {
    beginResetModel();
    Shown = Log.Count();
    endResetModel();
}

int TPacketLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Shown;
}

int TPacketLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 6;
}

QVariant TPacketLogModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Shown) {
        return {};
    }
    const TPacketLogRow& row = Log.Row(index.row());
    if (index.column() == 0) {
        return AnsiToUnicode(row.Caption());
    }
    // Column 0 was the caption, so columns 1 to 5 read cells 0 to 4.
    return AnsiToUnicode(row.Cells()[static_cast<size_t>(index.column() - 1)]);
}

QVariant TPacketLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 6) {
        return {};
    }
    return QString::fromLatin1(Headers[section]);
}
