#include "app/handlers/PacketLogView.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "app/dialogs/Dialogs.h"
#include "app/widgets/PacketLogAccessible.h"
#include "app/widgets/PacketLogModel.h"
#include "app/window/FormWidgets.h"
#include "files/QuotedText.h"
#include "files/WholeFile.h"
#include "station/GroundStation.h"

namespace {

// The view lays out its rows again after every insertion, so rows are handed to it in
// batches: at most every 50 ms, and never more often than ten times what the last batch cost,
// so that a very long log takes a bounded share of the time.
constexpr qint64 MinFlushIntervalMs = 50;
constexpr qint64 MaxFlushIntervalMs = 2000;

}  // namespace

TPacketLogView::TPacketLogView(const TFormContext& context, TFrameWidgets& frame,
                               TPacketsPageWidgets& packets)
    : C(context),
      Frame(frame),
      Packets(packets),
      Model(new TPacketLogModel(C.Station.Log, this)),
      Flush(new QTimer(this)) {
    TPacketsPageWidgets& w = Packets;
    w.ShowLog(Model);
    TPacketLogAccessible::Install(w.PacketList);
    connect(w.ClearCommsBtn, &QPushButton::clicked, this, &TPacketLogView::ClearCommsBtnClick);
    connect(w.DumpBtn, &QPushButton::clicked, this, &TPacketLogView::DumpBtnClick);
    // The box has no handler of its own: the log reads it for every row.
    connect(w.ReceiveEnableCheckBox, &QCheckBox::toggled, this,
            [this](bool enabled) { C.Station.Log.SetEnabled(enabled); });
    C.Station.Log.SetEnabled(w.ReceiveEnableCheckBox->isChecked());

    Flush->setSingleShot(true);
    Flush->setInterval(int(MinFlushIntervalMs));
    connect(Flush, &QTimer::timeout, this, &TPacketLogView::FlushPacketLog);
    connect(&C.Station.Log, &TPacketLog::RowAdded, this, [this] {
        if (!Flush->isActive()) {
            Flush->start();
        }
    });
}

void TPacketLogView::FlushPacketLog() {
    QElapsedTimer cost;
    cost.start();
    Model->ShowNewRows();
    // Follows the new rows; this is where the list lays itself out, once for the batch.
    Packets.PacketList->scrollToBottom();
    Flush->setInterval(
        int(std::clamp(10 * cost.elapsed(), MinFlushIntervalMs, MaxFlushIntervalMs)));
}

void TPacketLogView::ClearCommsBtnClick() {
    C.Station.Log.Clear();
    Model->ShowCleared();
}

void TPacketLogView::DumpBtnClick() {
    TSaveDialog& dialog = Frame.SaveDialog;
    dialog.Title = QStringLiteral("Save As");
    dialog.FileName.clear();
    if (!C.Dialogs.ExecuteSave(C.Window, dialog)) {
        return;
    }
    FlushPacketLog();  // the list shows what the file will hold
    QString reason;
    if (!WriteWholeFile(dialog.FileName, QByteArray::fromStdString(C.Station.Log.DumpText()),
                        reason)) {
        C.Dialogs.ShowMessage(
            C.Window, QStringLiteral("Error"),
            QStringLiteral("Cannot write %1: %2")
                .arg(QuotedText(QDir::toNativeSeparators(dialog.FileName)), reason));
    }
}
