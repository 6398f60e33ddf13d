// The packet log of the Packets page and its dump to a file.

#include <QCheckBox>
#include <QDir>
#include <QMetaObject>
#include <QTreeWidget>

#include "app/DorvikInterfaceForm.h"
#include "protocol/PacketDump.h"
#include "protocol/PacketText.h"

namespace {
// Where a log row keeps the window it was made from (column 0).
constexpr int RowBytesRole = Qt::UserRole;
}  // namespace

void TDorvikInterfaceForm::AddPacketLogRow() {
    if (!ReceiveEnableCheckBox->isChecked()) {
        return;
    }
    const TPacketLogRow row = TPacketLogRow::FromWindow(RxStatus, Rx);
    auto* item = new QTreeWidgetItem;
    item->setText(0, AnsiToUnicode(row.Caption()));
    const std::array<std::string, 5> cells = row.Cells();
    for (int i = 0; i < 5; ++i) {
        item->setText(i + 1, AnsiToUnicode(cells[i]));
    }
    item->setData(0, RowBytesRole, row.Serialize());
    PacketList->addTopLevelItem(item);

    // Follow the new rows. Scrolling lays the list out, so it is done once per burst of
    // rows, when the event loop next runs, rather than once per row.
    if (!PacketLogScrollPending) {
        PacketLogScrollPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                PacketLogScrollPending = false;
                PacketList->scrollToBottom();
            },
            Qt::QueuedConnection);
    }
}

void TDorvikInterfaceForm::ClearCommsBtnClick() {
    PacketList->clear();
}

void TDorvikInterfaceForm::DumpBtnClick() {
    SaveDialog.Title = QStringLiteral("Save As");
    SaveDialog.FileName.clear();
    if (!Dialogs().ExecuteSave(this, SaveDialog)) {
        return;
    }
    std::string text;
    const int rows = PacketList->topLevelItemCount();
    text.reserve(static_cast<size_t>(rows) * 72);
    for (int i = 0; i < rows; ++i) {
        const QByteArray stored = PacketList->topLevelItem(i)->data(0, RowBytesRole).toByteArray();
        text += TPacketLogRow::Deserialize(stored).DumpLine();
    }
    QString reason;
    if (!WriteWholeFile(SaveDialog.FileName, text, reason)) {
        Dialogs().ShowMessage(this, QStringLiteral("Error"),
                              QStringLiteral("Cannot write %1: %2")
                                  .arg(QDir::toNativeSeparators(SaveDialog.FileName), reason));
    }
}

// The page is read afresh for every packet by DispatchPacket, so a page change needs nothing.
void TDorvikInterfaceForm::PageControlChange() {}
