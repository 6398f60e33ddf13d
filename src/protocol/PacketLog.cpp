// The packet log of the Packets page and its dump to a file.

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "app/DorvikInterfaceForm.h"
#include "app/PacketLogModel.h"
#include "protocol/PacketDump.h"
#include "protocol/WholeFile.h"

namespace {

// The view lays out its rows again after every insertion, so rows are handed to it in
// batches: at most every 50 ms, and never more often than ten times what the last batch
// cost, so that a very long log takes a bounded share of the time.
constexpr qint64 MinFlushIntervalMs = 50;
constexpr qint64 MaxFlushIntervalMs = 2000;

}  // namespace

void TDorvikInterfaceForm::AddPacketLogRow() {
    if (!ReceiveEnableCheckBox->isChecked()) {
        return;
    }
    PacketLog.Append(TPacketLogRow::FromWindow(RxStatus, Rx));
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
    QElapsedTimer cost;
    cost.start();
    PacketLogModel->ShowNewRows();
    // Follows the new rows; this is where the list lays itself out, once for the batch.
    PacketList->scrollToBottom();
    PacketLogTimer->setInterval(
        int(std::clamp(10 * cost.elapsed(), MinFlushIntervalMs, MaxFlushIntervalMs)));
}

void TDorvikInterfaceForm::ClearCommsBtnClick() {
    PacketLog.Clear();
    PacketLogModel->ShowCleared();
}

void TDorvikInterfaceForm::DumpBtnClick() {
    SaveDialog.Title = QStringLiteral("Save As");
    SaveDialog.FileName.clear();
    if (!Dialogs().ExecuteSave(this, SaveDialog)) {
        return;
    }
    PacketLogModel->ShowNewRows();  // the list shows what the file will hold
    const std::string text = PacketLog.DumpText();
    QString reason;
    if (!WriteWholeFile(SaveDialog.FileName, QByteArray::fromStdString(text), reason)) {
        Dialogs().ShowMessage(this, QStringLiteral("Error"),
                              QStringLiteral("Cannot write %1: %2")
                                  .arg(QDir::toNativeSeparators(SaveDialog.FileName), reason));
    }
}

// The page is read afresh for every packet by DispatchPacket, so a page change needs nothing.
void TDorvikInterfaceForm::PageControlChange() {}
