// The packet log of the Packets page and its dump to a file.

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "app/DorvikInterfaceForm.h"
#include "protocol/PacketDump.h"
#include "protocol/PacketText.h"
#include "protocol/WholeFile.h"

namespace {

// Where a log row keeps the window it was made from (column 0).
constexpr int RowBytesRole = Qt::UserRole;

// The list view lays out all of its rows again after every insertion, so rows are handed to it
// in batches: at most every 50 ms, and never more often than ten times what the last batch
// cost, so that a very long log takes a bounded share of the time.
constexpr qint64 MinFlushIntervalMs = 50;
constexpr qint64 MaxFlushIntervalMs = 2000;

QTreeWidgetItem* NewLogItem(const QByteArray& stored) {
    const TPacketLogRow row = TPacketLogRow::Deserialize(stored);
    auto* item = new QTreeWidgetItem;
    item->setText(0, AnsiToUnicode(row.Caption()));
    const std::array<std::string, 5> cells = row.Cells();
    for (int i = 0; i < 5; ++i) {
        item->setText(i + 1, AnsiToUnicode(cells[i]));
    }
    item->setData(0, RowBytesRole, stored);
    return item;
}

}  // namespace

void TDorvikInterfaceForm::AddPacketLogRow() {
    if (!ReceiveEnableCheckBox->isChecked()) {
        return;
    }
    PendingLogRows.append(TPacketLogRow::FromWindow(RxStatus, Rx).Serialize());
    if (PacketLogTimer == nullptr) {
        PacketLogTimer = new QTimer(this);
        PacketLogTimer->setSingleShot(true);
        PacketLogTimer->setInterval(int(MinFlushIntervalMs));
        connect(PacketLogTimer, &QTimer::timeout, this, [this] { FlushPacketLog(); });
    }
    if (!PacketLogTimer->isActive()) {
        PacketLogTimer->start();
    }
}

void TDorvikInterfaceForm::FlushPacketLog() {
    if (PendingLogRows.isEmpty()) {
        return;
    }
    QElapsedTimer cost;
    cost.start();
    QList<QTreeWidgetItem*> items;
    items.reserve(PendingLogRows.size());
    for (const QByteArray& stored : PendingLogRows) {
        items.append(NewLogItem(stored));
    }
    PendingLogRows.clear();
    PacketList->addTopLevelItems(items);
    // Follows the new rows; this is where the list lays itself out, once for the batch.
    PacketList->scrollToBottom();
    PacketLogTimer->setInterval(
        int(std::clamp(10 * cost.elapsed(), MinFlushIntervalMs, MaxFlushIntervalMs)));
}

void TDorvikInterfaceForm::ClearCommsBtnClick() {
    PendingLogRows.clear();
    PacketList->clear();
}

void TDorvikInterfaceForm::DumpBtnClick() {
    SaveDialog.Title = QStringLiteral("Save As");
    SaveDialog.FileName.clear();
    if (!Dialogs().ExecuteSave(this, SaveDialog)) {
        return;
    }
    FlushPacketLog();
    std::string text;
    const int rows = PacketList->topLevelItemCount();
    text.reserve(size_t(rows) * 72);
    for (int i = 0; i < rows; ++i) {
        const QByteArray stored = PacketList->topLevelItem(i)->data(0, RowBytesRole).toByteArray();
        text += TPacketLogRow::Deserialize(stored).DumpLine();
    }
    QString reason;
    if (!WriteWholeFile(SaveDialog.FileName, QByteArray::fromStdString(text), reason)) {
        Dialogs().ShowMessage(this, QStringLiteral("Error"),
                              QStringLiteral("Cannot write %1: %2")
                                  .arg(QDir::toNativeSeparators(SaveDialog.FileName), reason));
    }
}

// The page is read afresh for every packet by DispatchPacket, so a page change needs nothing.
void TDorvikInterfaceForm::PageControlChange() {}
