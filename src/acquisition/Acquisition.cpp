// Acquisition start and stop (the rover's packet mode), and the CSV save of the memo.

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

#include "acquisition/CsvFile.h"
#include "app/DorvikInterfaceForm.h"
#include "graph/MyGraph.h"
#include "protocol/Packet.h"
#include "protocol/WholeFile.h"

namespace {
constexpr int SetPacketMode = 2;
}  // namespace

// The look changes at once; the rover's own report of its mode, when it comes, confirms it.
void TDorvikInterfaceForm::AcquisitionStartBtnClick() {
    AcquisitionStartBtn->hide();
    AcquisitionStopBtn->show();
    SaveAcquisitionBtn->setEnabled(false);
    SynchronousMode = true;
    // The rings and the memo are kept: old samples are the history of the first frames.
    VelocityGraph->ArmTrigger();
    PositionGraph->ArmTrigger();
    SendPacketMode();
}

void TDorvikInterfaceForm::AcquisitionStopBtnClick() {
    AcquisitionStopBtn->hide();
    AcquisitionStartBtn->show();
    SaveAcquisitionBtn->setEnabled(true);
    SynchronousMode = false;
    SendPacketMode();
}

void TDorvikInterfaceForm::SendPacketMode() {
    SendPacket(Code(PacketCommand::CommsMode) | RequestAckFlag, SetPacketMode,
               SynchronousMode ? 1 : 0, 0);
}

void TDorvikInterfaceForm::SaveAcquisitionBtnClick() {
    SaveDialog.Title = QStringLiteral("Save As");
    SaveDialog.FileName.clear();
    if (!Dialogs().ExecuteSave(this, SaveDialog)) {
        return;
    }
    QString reason;
    if (!WriteWholeFile(SaveDialog.FileName, CsvFileBytes(AcquireMemo->toPlainText()), reason)) {
        Dialogs().ShowMessage(this, QStringLiteral("Error"),
                              QStringLiteral("Cannot create file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(SaveDialog.FileName), reason));
    }
}
