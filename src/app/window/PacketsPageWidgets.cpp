// The Packets page: the version box, the packet composers, the last packets sent and received,
// and the packet log.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "app/diagrams/Icons.h"
#include "app/window/Layout.h"
#include "app/window/PacketsPageWidgets.h"
#include "protocol/PacketText.h"

namespace {

constexpr int CaptionWidth = 64;  // the caption column of the labelled rows
// Distance between row tops, whatever the font: rows start at 22, 50, 78, 106 and 134. A control
// taller than 28 px would overlap the next row.
constexpr int RowPitch = 28;

// Indexed by row. The composers have four lists and so stop before "Checksum"; the packet boxes
// use all five.
const QString RowCaptions[5] = {QStringLiteral("Command"), QStringLiteral("Parameter 1"),
                                QStringLiteral("Parameter 2"), QStringLiteral("Parameter 3"),
                                QStringLiteral("Checksum")};

// `List` points to the field that receives the new combo box. `Entries` refers to the caller's
// list instead of copying it, so that list must live until NewListRows returns.
struct TListRow {
    QComboBox** List;
    QString Name;
    const QStringList& Entries;
};

// Captioned lists, one per row, filling the box right of the caption column.
void NewListRows(QGroupBox* box, std::initializer_list<TListRow> rows) {
    using namespace layout;
    // Counts along with the loop to pick the caption and the place, so a box can have at most five
    // rows, the size of RowCaptions.
    int row = 0;
    for (const TListRow& list : rows) {
        const int y = GroupTop + 4 + row * RowPitch;
        // Centres the caption on its list: with a 21 px list and a 13 px label it sits 4 px below
        // the row's top.
        QLabel* caption =
            NewLabel(box, RowCaptions[row], QPoint(8, y + (ComboHeight() - LabelHeight()) / 2));
        *list.List = NewComboBox(box, list.Name, list.Entries, QPoint(8 + CaptionWidth, y),
                                 box->width() - 16 - CaptionWidth);
        caption->setBuddy(*list.List);
        ++row;
    }
}

// The five read-only boxes of a packet, each reading "???".
void NewPacketRows(QGroupBox* box, const QString& prefix, QLineEdit* (&edits)[5]) {
    using namespace layout;
    // Same order as RowCaptions. The prefix makes the objectNames distinct between the two boxes:
    // "TxCommandEdit" and "RxCommandEdit".
    const QString names[5] = {QStringLiteral("CommandEdit"), QStringLiteral("Parameter1Edit"),
                              QStringLiteral("Parameter2Edit"), QStringLiteral("Parameter3Edit"),
                              QStringLiteral("ChecksumEdit")};
    // The array reference in the signature fixes its size at five, so a shorter array does not
    // compile and each element is set here.
    for (int row = 0; row < 5; ++row) {
        const int y = GroupTop + 4 + row * RowPitch;
        QLabel* caption =
            NewLabel(box, RowCaptions[row], QPoint(8, y + (EditHeight() - LabelHeight()) / 2));
        // The width leaves 8 px at the right: in a box 185 wide it is 185 - 16 - 64 = 105, from x
        // = 72 to 177.
        edits[row] = NewReadOnlyEdit(
            box, prefix + names[row], QStringLiteral("???"),
            QRect(8 + CaptionWidth, y, box->width() - 16 - CaptionWidth, EditHeight()));
        caption->setBuddy(edits[row]);
    }
}

}  // namespace

// Builds the page from the top down, all as children of PacketsTab, at fixed positions. The log's
// list has no model yet; ShowLog supplies it, so it must be called after this.
void TPacketsPageWidgets::Build(QWidget* PacketsTab) {
    using namespace layout;
    VersionLabel = NewLabel(PacketsTab, QStringLiteral("Version"), QPoint(616, 2),
                            QStringLiteral("VersionLabel"));
    VersionEdit = NewReadOnlyEdit(PacketsTab, QStringLiteral("VersionEdit"), QStringLiteral("---"),
                                  QRect(616, 16, 97, EditHeight()));
    VersionLabel->setBuddy(VersionEdit);

    // Built once for the seven byte lists. The index in such a list is the byte's value.
    const QStringList bytes = ByteListEntries();
    QStringList catalogue;
    // Added in the catalogue's own order, so the index of a command in AutoCommandBox is its
    // position in Catalogue().
    for (const TCatalogueEntry& entry : Catalogue()) {
        catalogue << QLatin1String(entry.Text);
    }
    // Measured from the top of a box 217 high: 217 - 25 - 10 = 182, which leaves 10 px under the
    // button. Both composers use it, so their heights must stay equal.
    const int buttonTop = 217 - ButtonHeight - 10;

    AutoPacketGroupBox = NewGroupBox(PacketsTab, QStringLiteral("AutoPacketGroupBox"),
                                     QStringLiteral("Automatic Packet"), QRect(8, 40, 281, 217));
    NewListRows(AutoPacketGroupBox,
                {{&AutoCommandBox, QStringLiteral("AutoCommandBox"), catalogue},
                 {&AutoParameter1Box, QStringLiteral("AutoParameter1Box"), bytes},
                 {&AutoParameter2Box, QStringLiteral("AutoParameter2Box"), bytes},
                 {&AutoParameter3Box, QStringLiteral("AutoParameter3Box"), bytes}});
    // At 136, below the fourth list, which starts at 106, and in line with the lists rather than
    // the captions.
    AutoRequestAck =
        NewCheckBox(AutoPacketGroupBox, QStringLiteral("AutoRequestAck"),
                    QStringLiteral("Request ACK"), QPoint(8 + CaptionWidth, 136), false);
    AutoSendBtn =
        NewButton(AutoPacketGroupBox, QStringLiteral("AutoSendBtn"), QStringLiteral("Send"),
                  QRect(281 - 8 - 75, buttonTop, 75, ButtonHeight));

    ManualPacketGroupBox = NewGroupBox(PacketsTab, QStringLiteral("ManualPacketGroupBox"),
                                       QStringLiteral("Manual Packet"), QRect(296, 40, 217, 217));
    NewListRows(ManualPacketGroupBox,
                {{&ManCommandBox, QStringLiteral("ManCommandBox"), bytes},
                 {&ManParameter1Box, QStringLiteral("ManParameter1Box"), bytes},
                 {&ManParameter2Box, QStringLiteral("ManParameter2Box"), bytes},
                 {&ManParameter3Box, QStringLiteral("ManParameter3Box"), bytes}});
    ManRequestAck =
        NewCheckBox(ManualPacketGroupBox, QStringLiteral("ManRequestAck"),
                    QStringLiteral("Request ACK"), QPoint(8 + CaptionWidth, 136), false);
    OneByteCheckBox =
        NewCheckBox(ManualPacketGroupBox, QStringLiteral("OneByteCheckBox"),
                    QStringLiteral("One byte at a time"), QPoint(8 + CaptionWidth, 156), false);
    ManSendBtn =
        NewButton(ManualPacketGroupBox, QStringLiteral("ManSendBtn"), QStringLiteral("Send"),
                  QRect(217 - 8 - 75, buttonTop, 75, ButtonHeight));

    TxPacketGroupBox = NewGroupBox(PacketsTab, QStringLiteral("TxPacketGroupBox"),
                                   QStringLiteral("Transmitted Packet"), QRect(528, 40, 185, 217));
    // Left uninitialised, as NewPacketRows sets all five before they are read.
    QLineEdit* txEdits[5];
    NewPacketRows(TxPacketGroupBox, QStringLiteral("Tx"), txEdits);
    // Copies by position; the order must match RowCaptions, or a field would show another row's
    // value.
    TxCommandEdit = txEdits[0];
    TxParameter1Edit = txEdits[1];
    TxParameter2Edit = txEdits[2];
    TxParameter3Edit = txEdits[3];
    TxChecksumEdit = txEdits[4];

    ReceivedGroupBox = NewGroupBox(PacketsTab, QStringLiteral("ReceivedGroupBox"),
                                   QStringLiteral("Received Packets"), QRect(8, 264, 505, 257));
    ReceiveEnableCheckBox =
        NewCheckBox(ReceivedGroupBox, QStringLiteral("ReceiveEnableCheckBox"),
                    QStringLiteral("Receive Enable"), QPoint(8, GroupTop + 4), false);
    // Placed so that Clear ends at 413, and Dump runs from 422 to 497, 8 px inside the box 505
    // wide.
    ClearCommsBtn =
        NewButton(ReceivedGroupBox, QStringLiteral("ClearCommsBtn"), QStringLiteral("&Clear"),
                  QRect(338, GroupTop, 75, ButtonHeight), ClearIcon());
    DumpBtn = NewButton(ReceivedGroupBox, QStringLiteral("DumpBtn"), QStringLiteral("Dump"),
                        QRect(422, GroupTop, 75, ButtonHeight));
    PacketList = new QTreeView(ReceivedGroupBox);
    PacketList->setObjectName(QStringLiteral("PacketList"));
    // This and the next line make the tree view look and act like a flat table, without branch
    // marks or rows that open.
    PacketList->setRootIsDecorated(false);
    PacketList->setItemsExpandable(false);
    // Lets the view take one row's height for all instead of measuring each, which matters for a
    // long log. It holds only while every row has the same height.
    PacketList->setUniformRowHeights(true);
    PacketList->setSelectionMode(QAbstractItemView::SingleSelection);
    PacketList->setSelectionBehavior(QAbstractItemView::SelectRows);
    PacketList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PacketList->header()->setSectionsClickable(false);
    PacketList->header()->setSectionsMovable(false);
    // A tree view stretches its last column by default, which would override the width ShowLog
    // gives it.
    PacketList->header()->setStretchLastSection(false);
    // The list starts at 18 + 25 + 6 = 49, under the buttons, and is 257 - 49 - 8 = 200 high.
    PacketList->setGeometry(8, GroupTop + ButtonHeight + 6, 505 - 16,
                            257 - (GroupTop + ButtonHeight + 6) - 8);

    RxPacketGroupBox = NewGroupBox(PacketsTab, QStringLiteral("RxPacketGroupBox"),
                                   QStringLiteral("Received Packet"), QRect(528, 264, 185, 257));
    QLineEdit* rxEdits[5];
    NewPacketRows(RxPacketGroupBox, QStringLiteral("Rx"), rxEdits);
    RxCommandEdit = rxEdits[0];
    RxParameter1Edit = rxEdits[1];
    RxParameter2Edit = rxEdits[2];
    RxParameter3Edit = rxEdits[3];
    RxChecksumEdit = rxEdits[4];
    // Below the five rows: 18 + 4 + 5 * 28 + 6 = 168.
    const int bytesTop = GroupTop + 4 + 5 * RowPitch + 6;
    QLabel* bytesCaption =
        NewLabel(RxPacketGroupBox, QStringLiteral("Bytes In Packet:"), QPoint(8, bytesTop));
    // Placed by the caption's real width, which NewLabel has already set. right() is the last
    // pixel inside, so adding 6 leaves a gap of 5.
    BytesInPacketLabel = NewLabel(RxPacketGroupBox, QStringLiteral("0"),
                                  QPoint(bytesCaption->geometry().right() + 6, bytesTop),
                                  QStringLiteral("BytesInPacketLabel"));
    // NewLabel sized it to "0", so a longer count would be cut off without this.
    BytesInPacketLabel->setFixedWidth(40);
    bytesCaption->setBuddy(BytesInPacketLabel);
}

// Needs Build to have run, since it uses PacketList. The view does not take ownership of `rows`,
// which must outlive its use here. Each call also gives the view a new selection model, so
// connections to the former one do not carry over.
void TPacketsPageWidgets::ShowLog(QAbstractItemModel* rows) {
    // The model comes first because the header has no columns before it, and setting the width of
    // a missing column does nothing.
    PacketList->setModel(rows);
    // Together 451 px of the list's 489, leaving 38 for the frame and a vertical scroll bar.
    const int columnWidths[6] = {75, 75, 76, 75, 75, 75};
    for (int column = 0; column < 6; ++column) {
        PacketList->setColumnWidth(column, columnWidths[column]);
    }
}
