// The packet composer of the Packets page: catalogue packets and hand-made packets, whole or
// one byte per click.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "app/DorvikInterfaceForm.h"
#include "protocol/Packet.h"
#include "protocol/PacketText.h"

// Applies the chosen catalogue entry's presets to the three parameter lists. A Kept parameter
// leaves the operator's choice alone, and a Locked one gets its value and can't be changed; having
// no valid entry selected changes nothing.
void TDorvikInterfaceForm::AutoCommandBoxChange() {
    const int k = AutoCommandBox->currentIndex();
    if (k < 0 || k >= CatalogueSize) {
        return;
    }
    QComboBox* const lists[3] = {AutoParameter1Box, AutoParameter2Box, AutoParameter3Box};
    for (int i = 0; i < 3; ++i) {
        const TCatalogueEntry::Parameter& preset = Catalogue()[k].Parameters[i];
        if (preset.How != TCatalogueEntry::Preset::Kept) {
            lists[i]->setCurrentIndex(preset.Value);
        }
        lists[i]->setEnabled(preset.How != TCatalogueEntry::Preset::Locked);
    }
}

void TDorvikInterfaceForm::AutoSendBtnClick() {
    OneByteCheckBox->setChecked(false);
    const int k = AutoCommandBox->currentIndex();
    if (k < 0 || k >= CatalogueSize) {
        return;
    }
    int command = Catalogue()[k].Command;
    if (AutoRequestAck->isChecked()) {
        // For example, VelocityData 0x10 becomes 0x90.
        command |= RequestAckFlag;
    }
    SendPacket(command, AutoParameter1Box->currentIndex(), AutoParameter2Box->currentIndex(),
               AutoParameter3Box->currentIndex());
}

// Sends the hand-made packet whole, or only its next byte when the one-byte box is checked.
// OneByteStep remembers between clicks which byte is due, 0 for the command up to 4 for the
// checksum. The lists are read again at every click, so a parameter can still be changed until its
// own byte goes out.
void TDorvikInterfaceForm::ManSendBtnClick() {
    int command = ManCommandBox->currentIndex();
    if (ManRequestAck->isChecked()) {
        command |= RequestAckFlag;
    }
    // The last entry is the running checksum as it stands before this click. It matters only at
    // step 4, when the four earlier bytes are folded in: 0x10, 5, 1, 0 give 0x14.
    const uint8_t bytes[5] = {uint8_t(command), uint8_t(ManParameter1Box->currentIndex()),
                              uint8_t(ManParameter2Box->currentIndex()),
                              uint8_t(ManParameter3Box->currentIndex()), Tx.TxChecksum};
    if (OneByteCheckBox->isChecked()) {
        // The running checksum is not cleared at the command byte: it folds in whatever an
        // abandoned byte-by-byte packet left, and is 0 after every completed packet.
        QLineEdit* const boxes[5] = {TxCommandEdit, TxParameter1Edit, TxParameter2Edit,
                                     TxParameter3Edit, TxChecksumEdit};
        // Limited to 4 so that the step cannot index past the five boxes and bytes.
        const int step = std::min<int>(OneByteStep, 4);
        boxes[step]->setText(AnsiToUnicode(ByteDisplayText(bytes[step])));
        PushByte(bytes[step]);
        if (step < 4) {
            OneByteStep = static_cast<uint8_t>(step + 1);
        } else {
            OneByteCheckBox->setChecked(false);
        }
    } else {
        // The whole packet gets a checksum of its own, so bytes[4] is not used here.
        BuildPacket(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    WriteQueued();
}

void TDorvikInterfaceForm::OneByteCheckBoxClick() {
    if (OneByteCheckBox->isChecked()) {
        for (QLineEdit* box : {TxCommandEdit, TxParameter1Edit, TxParameter2Edit, TxParameter3Edit,
                               TxChecksumEdit}) {
            box->setText(QStringLiteral("???"));
        }
    } else {
        // The next byte-by-byte packet starts again at the command byte. Only the step is rewound,
        // not the running checksum.
        OneByteStep = 0;
    }
}
