/*
 * Composes command packets from the page's lists and hands them to the packet link. Catalogue
 * packets take their command from the catalogue and go out whole; manual ones use the raw list
 * positions as byte values and go out whole or a byte per click. Step remembers the place in a
 * byte-by-byte packet, and unticking the one-byte box is what returns it to 0.
 */
#include "app/handlers/ComposerHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/handlers/PacketBoxes.h"
#include "app/window/FormWidgets.h"
#include "protocol/PacketText.h"
#include "station/GroundStation.h"

TComposerHandlers::TComposerHandlers(const TFormContext& context,
                                     const TPacketsPageWidgets& packets, TPacketBoxes& boxes)
    : C(context), Packets(packets), Boxes(boxes) {
    const TPacketsPageWidgets& w = Packets;
    using H = TComposerHandlers;
    // activated reports the operator's own choice, even of the item already selected, so choosing
    // a command again restores its presets.
    connect(w.AutoCommandBox, &QComboBox::activated, this, &H::AutoCommandBoxChange);
    connect(w.AutoSendBtn, &QPushButton::clicked, this, &H::AutoSendBtnClick);
    connect(w.ManSendBtn, &QPushButton::clicked, this, &H::ManSendBtnClick);
    connect(w.OneByteCheckBox, &QCheckBox::toggled, this, &H::OneByteCheckBoxClick);
}

void TComposerHandlers::AutoCommandBoxChange() {
    const TPacketsPageWidgets& w = Packets;
    const int k = w.AutoCommandBox->currentIndex();
    // The index is -1 when nothing is selected; the upper check keeps it within the catalogue.
    if (k < 0 || k >= CatalogueSize) {
        return;
    }
    QComboBox* const lists[3] = {w.AutoParameter1Box, w.AutoParameter2Box, w.AutoParameter3Box};
    for (int i = 0; i < 3; ++i) {
        const TCatalogueEntry::Parameter& preset = Catalogue()[k].Parameters[i];
        // Kept leaves the operator's parameter alone, and Locked sets it and disables the list.
        // Any other preset sets it but leaves it open to change. A disabled list still supplies
        // its index when sending.
        if (preset.How != TCatalogueEntry::Preset::Kept) {
            lists[i]->setCurrentIndex(preset.Value);
        }
        lists[i]->setEnabled(preset.How != TCatalogueEntry::Preset::Locked);
    }
}

void TComposerHandlers::AutoSendBtnClick() {
    const TPacketsPageWidgets& w = Packets;
    // If the box was ticked, this runs OneByteCheckBoxClick through the toggled signal and sets
    // Step to 0, so a half-sent manual packet is not resumed later.
    w.OneByteCheckBox->setChecked(false);
    const int k = w.AutoCommandBox->currentIndex();
    if (k < 0 || k >= CatalogueSize) {
        return;
    }
    int command = Catalogue()[k].Command;
    if (w.AutoRequestAck->isChecked()) {
        command |= RequestAckFlag;
    }
    C.Station.Link.SendPacket(command, w.AutoParameter1Box->currentIndex(),
                              w.AutoParameter2Box->currentIndex(),
                              w.AutoParameter3Box->currentIndex());
}

void TComposerHandlers::ManSendBtnClick() {
    const TPacketsPageWidgets& w = Packets;
    TPacketLink& link = C.Station.Link;
    int command = w.ManCommandBox->currentIndex();
    if (w.ManRequestAck->isChecked()) {
        command |= RequestAckFlag;
    }
    // The bytes are gathered anew at each click, so a parameter can still be changed until its own
    // turn comes. The last is the link's running checksum as it stands at this click.
    const uint8_t bytes[5] = {uint8_t(command), uint8_t(w.ManParameter1Box->currentIndex()),
                              uint8_t(w.ManParameter2Box->currentIndex()),
                              uint8_t(w.ManParameter3Box->currentIndex()),
                              link.Transmit().TxChecksum};
    if (w.OneByteCheckBox->isChecked()) {
        // The running checksum is not cleared at the command byte: it folds in whatever an
        // abandoned byte-by-byte packet left, and is 0 after every completed packet.
        const int step = std::min<int>(Step, 4);
        Boxes.ShowTransmitted(step, bytes[step]);
        link.PushByte(bytes[step]);
        if (step < 4) {
            // The first click sends byte 0 and leaves Step at 1; the fourth sends byte 3 and
            // leaves it at 4, so the fifth sends the checksum.
            Step = static_cast<uint8_t>(step + 1);
        } else {
            // Unticking also sets Step to 0 through the toggled signal, so the next packet starts
            // at its command.
            w.OneByteCheckBox->setChecked(false);
        }
    } else {
        // Only four bytes are passed: the checksum gathered above is for the byte-by-byte path.
        link.BuildPacket(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    link.WriteQueued();
}

void TComposerHandlers::OneByteCheckBoxClick() {
    const TPacketsPageWidgets& w = Packets;
    if (w.OneByteCheckBox->isChecked()) {
        for (QLineEdit* box : {w.TxCommandEdit, w.TxParameter1Edit, w.TxParameter2Edit,
                               w.TxParameter3Edit, w.TxChecksumEdit}) {
            // The placeholders stand for bytes not yet sent; each click replaces the one for its
            // own byte.
            box->setText(QStringLiteral("???"));
        }
    } else {
        Step = 0;
    }
}
