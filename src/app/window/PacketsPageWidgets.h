/*
 * Gives other code named access to the controls of one page. Build creates them under the tab it
 * is given, and ShowLog then connects the list to a model, in that order. The packet contents are
 * displayed and chosen through these controls, but nothing is stored or sent here.
 */
#pragma once

// The Packets page: version, packet composers, the last packets sent and received, and the
// packet log. Built by PacketsPageWidgets.cpp.

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// Pointers only, null until Build; the tab's widget tree owns the controls and deletes them.
struct TPacketsPageWidgets {
    void Build(QWidget* PacketsTab);
    // The packet log's list shows `rows`: its six columns and their widths.
    void ShowLog(QAbstractItemModel* rows);

    QLabel* VersionLabel = nullptr;
    QLineEdit* VersionEdit = nullptr;
    QGroupBox* AutoPacketGroupBox = nullptr;
    // Filled from the catalogue, unlike ManCommandBox, which offers all 256 byte values.
    QComboBox* AutoCommandBox = nullptr;
    QComboBox* AutoParameter1Box = nullptr;
    QComboBox* AutoParameter2Box = nullptr;
    QComboBox* AutoParameter3Box = nullptr;
    QCheckBox* AutoRequestAck = nullptr;
    QPushButton* AutoSendBtn = nullptr;
    QGroupBox* ManualPacketGroupBox = nullptr;
    QComboBox* ManCommandBox = nullptr;
    QComboBox* ManParameter1Box = nullptr;
    QComboBox* ManParameter2Box = nullptr;
    QComboBox* ManParameter3Box = nullptr;
    QCheckBox* ManRequestAck = nullptr;
    QCheckBox* OneByteCheckBox = nullptr;
    QPushButton* ManSendBtn = nullptr;
    QGroupBox* TxPacketGroupBox = nullptr;
    QLineEdit* TxCommandEdit = nullptr;
    QLineEdit* TxParameter1Edit = nullptr;
    QLineEdit* TxParameter2Edit = nullptr;
    QLineEdit* TxParameter3Edit = nullptr;
    QLineEdit* TxChecksumEdit = nullptr;
    QGroupBox* ReceivedGroupBox = nullptr;
    QCheckBox* ReceiveEnableCheckBox = nullptr;
    QPushButton* ClearCommsBtn = nullptr;
    QPushButton* DumpBtn = nullptr;
    // Empty and without columns until ShowLog is called.
    QTreeView* PacketList = nullptr;
    QGroupBox* RxPacketGroupBox = nullptr;
    QLineEdit* RxCommandEdit = nullptr;
    QLineEdit* RxParameter1Edit = nullptr;
    QLineEdit* RxParameter2Edit = nullptr;
    QLineEdit* RxParameter3Edit = nullptr;
    QLineEdit* RxChecksumEdit = nullptr;
    // Has a fixed width of 40 px, so it does not grow with its text.
    QLabel* BytesInPacketLabel = nullptr;
};
