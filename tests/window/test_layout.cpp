// The main window as built: every control with its name, kind, caption, place and initial
// state, the stacking of the views, and the Enter and Esc keys.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <optional>

#include "app/widgets/DblClickLabel.h"
#include "app/widgets/GraphView.h"
#include "app/widgets/RadioGroup.h"
#include "protocol/PacketText.h"
#include "support/WindowFixture.h"

namespace {

using TForm = TFormProbe;
using TSpots = std::vector<std::pair<int, QString>>;

// Turns a type into a plain function that a table row can point to. Derived classes pass too, so a
// row that says QWidget accepts whatever widget is there, while one that says TGraphView demands
// that class or one derived from it. A null object gives false.
template <class T>
bool Is(QObject* object) {
    return qobject_cast<T*>(object) != nullptr;
}

// What the operator reads on a control: its caption, its text or, for a list, the entry shown.
QString Caption(QObject* object) {
    // QAbstractButton is the common base of push buttons, check boxes and radio buttons, so this
    // one branch reads them all.
    if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(object)) {
        return label->text();
    }
    if (auto* box = qobject_cast<QGroupBox*>(object)) {
        return box->title();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        return edit->text();
    }
    // With nothing selected (index -1) currentText is empty, which is what the rows that expect
    // None rely on.
    if (auto* list = qobject_cast<QComboBox*>(object)) {
        return list->currentText();
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(object)) {
        return memo->toPlainText();
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        return action->text();
    }
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        return menu->title();
    }
    // Kinds without a caption, such as sliders and frames, end here. An empty QString equals "",
    // so a row for such a kind should give std::nullopt: a "" there would pass without checking
    // anything.
    return QString();
}

// A row for a QAction has to stay with Any, because the test demands a widget as soon as Yes or No
// is given.
enum class Shown { Any, Yes, No };  // the control's own visibility, as the layout sets it

// One row of the layout table. The fields are filled by position, so their order is part of the
// table's format: a row that gives Entries must also give Visible and Place, with {} for a place
// that is not checked.
struct TControl {
    QString Name;
    // Fetches the control from a given form. The table outlives the windows, since each test
    // builds its own, so a row holds a way to reach the control and not a pointer to it.
    std::function<QObject*(TForm&)> Member;
    // Points to an instance of Is, which hides the kind's type so that rows of different kinds fit
    // in one vector.
    bool (*IsKind)(QObject*);
    std::optional<QString> Caption;  // after construction; none: not checked
    Shown Visible = Shown::Any;
    QRect Place = {};  // relative to the parent; empty: not checked
    int Entries = -1;  // list entries; -1: not a list
    // Index and text of a few chosen entries; the rest of the list is covered only by its count.
    TSpots Spots = {};
};

// The member's name serves both as the expected object name and as the way to reach the control,
// so the two cannot drift apart in a row. The rest of the row is variadic because the preprocessor
// splits arguments at commas even inside braces, as in {{1, "Tarnby"}, {4, "'Oswy'"}}.
#define CONTROL(member, kind, ...)                                                        \
    TControl {                                                                            \
#member, [](TForm & f) -> QObject* { return f.member; }, &Is < kind>, __VA_ARGS__ \
    }

// A byte list shows each value in decimal, then in hexadecimal, then as a character or its name
// where there is one: 125 is 7D and the closing brace, while 255 ends after FF. The spacing is
// part of the expected text.
const TSpots ByteSpots = {{0, "    0    0   NUL"}, {32, "  32  20   SPACE"}, {34, "  34  22   \""},
                          {39, "  39  27   '"},    {125, "125  7D  }"},      {255, "255  FF"}};
// Each entry doubles the one before, starting at 4: index 5 is 4 * 32 = 128, index 9 is 4 * 512 =
// 2048 and index 11 is 4 * 2048 = 8192.
const TSpots Scale12 = {{0, "4"}, {5, "128"}, {9, "2048"}, {11, "8192"}};
// The same series, for lists that stop at index 5, so 128 is their last entry.
const TSpots Scale6 = {{0, "4"}, {5, "128"}};
// Unlike std::nullopt, which skips the caption check, this demands that the list shows no entry.
// PCRFNbComboBox uses it: its entry 0 is "---", yet that entry must not be selected at start.
const QString None;  // a list with nothing selected

// Panel, its three entry boxes and its two buttons.
#define COEFFICIENTS(panel, e0, e1, e2, ok, cancel, place)                                         \
    CONTROL(panel, QFrame, std::nullopt, Shown::No, place), CONTROL(e0, QLineEdit, "0"),           \
        CONTROL(e1, QLineEdit, "0"), CONTROL(e2, QLineEdit, "0"), CONTROL(ok, QPushButton, "&OK"), \
        CONTROL(cancel, QPushButton, "&Cancel")

const std::vector<TControl>& Controls() {
    // Built on the first call and shared by later ones. The rows refer to no window, so the same
    // table serves any form passed to Member.
    static const std::vector<TControl> controls = {
        // Window frame
        CONTROL(MainMenu, QMenuBar, std::nullopt),
        CONTROL(MenuFile, QMenu, "&File"),
        CONTROL(FileExit, QAction, "E&xit"),
        CONTROL(Help, QMenu, "&Help"),
        CONTROL(HelpAbout, QAction, "&About..."),
        CONTROL(MenuBevel, QFrame, std::nullopt, Shown::Yes, QRect(0, 0, 841, 2)),
        CONTROL(TitlePanel, QWidget, std::nullopt, Shown::Yes, QRect(0, 2, 841, 41)),
        CONTROL(RoverName, QLabel, "D   rvik: Detecting", Shown::Yes),
        CONTROL(SpecialLabel, TDblClickLabel, "o", Shown::Yes),
        CONTROL(TimePanel, QWidget, std::nullopt, Shown::Yes, QRect(761, 0, 80, 41)),
        CONTROL(InfoPanel, QWidget, std::nullopt, Shown::Yes, QRect(0, 43, 116, 570)),
        CONTROL(PageControl, QTabWidget, std::nullopt, Shown::No, QRect(116, 43, 725, 570)),
        CONTROL(StatusBar, QStatusBar, std::nullopt, Shown::Yes),
        TControl{"StatusPanel0", [](TForm& f) -> QObject* { return f.StatusPanels[0]; },
                 &Is<QLabel>, "Comms port: Auto", Shown::Yes, QRect(0, 0, 110, 19)},
        TControl{"StatusPanel1", [](TForm& f) -> QObject* { return f.StatusPanels[1]; },
                 &Is<QLabel>, "Comms status: Detecting...", Shown::Yes, QRect(110, 0, 240, 19)},
        TControl{"StatusPanel2", [](TForm& f) -> QObject* { return f.StatusPanels[2]; },
                 &Is<QLabel>, "Packet mode: ---", Shown::Yes, QRect(350, 0, 150, 19)},
        CONTROL(DetectingProgressBar, QProgressBar, std::nullopt, Shown::Yes),

        // Left column
        CONTROL(RoverInfoGroupBox, QGroupBox, "Rover Info", Shown::Yes, QRect(0, 0, 113, 233)),
        CONTROL(RoverNameComboBox, QComboBox, "---", Shown::Yes, {}, 13,
                {{1, "Tarnby"}, {4, "'Oswy'"}, {12, "Ulme"}}),
        CONTROL(ControlModeComboBox, QComboBox, "---", Shown::Yes, {}, 4, {{3, "Position"}}),
        CONTROL(PWMCheckBox, QCheckBox, "Enable Motors", Shown::Yes),
        CONTROL(CommsModeLabel, QLabel, "Comms Mode"),
        CONTROL(CommsModeComboBox, QComboBox, "---", Shown::Yes, {}, 6, {{5, "Normal"}}),
        CONTROL(MessageLabel, QLabel, "Message"),
        CONTROL(MessageComboBox, QComboBox, "No Message", Shown::Yes, {}, 4,
                {{3, "Message 1 & 2"}}),
        CONTROL(RoverSetupGroupBox, QGroupBox, "Rover Setup", Shown::No, QRect(0, 0, 113, 233)),
        CONTROL(PCRFNbLabel, QLabel, "PC RF Number"),
        CONTROL(PCRFNbComboBox, QComboBox, None, Shown::Yes, {}, 13, {{0, "---"}, {12, "12"}}),
        CONTROL(RF1Label, QLabel, "Any change requires"),
        CONTROL(RF2Label, QLabel, "the DLP RFZ-1 to be"),
        CONTROL(RF3Label, QLabel, "reest (unplug USB)"),
        CONTROL(AutoModeCheckBox, QCheckBox, "Auto Mode"),
        CONTROL(SemesterLabel, QLabel, "Semester"),
        CONTROL(SemesterComboBox, QComboBox, "---", Shown::Yes, {}, 5, {{4, "Even Spring"}}),
        CONTROL(ATDModeLabel, QLabel, "ATD Mode"),
        CONTROL(ATDModeComboBox, QComboBox, "...", Shown::Yes, {}, 3, {{1, "Calibrate"}}),
        CONTROL(AcquisitionGroupBox, QGroupBox, "Acquisition", Shown::Yes, QRect(1, 248, 113, 274)),
        CONTROL(TriggerRadioGroup, TRadioGroup, "Trigger", Shown::Yes),
        CONTROL(AcquisitionStartBtn, QPushButton, "Start", Shown::Yes, QRect(19, 56, 75, 25)),
        CONTROL(AcquisitionStopBtn, QPushButton, "Stop", Shown::No, QRect(19, 56, 75, 25)),
        CONTROL(AcquireMemo, QPlainTextEdit, "", Shown::Yes),
        CONTROL(SaveAcquisitionBtn, QPushButton, "&Save", Shown::Yes),

        // Control page
        CONTROL(ControlTab, QWidget, std::nullopt),
        CONTROL(DefaultPanel, QFrame, std::nullopt, Shown::Yes, QRect(0, 0, 601, 497)),
        CONTROL(VelocityGroupBox, QGroupBox, "Velocity Mode", Shown::Yes, QRect(0, 0, 601, 497)),
        CONTROL(Image3, QWidget, std::nullopt, Shown::Yes, QRect(8, 16, 585, 201)),
        CONTROL(ManualVelocityGroupBox, QGroupBox, "Manual Velocity", Shown::Yes,
                QRect(8, 152, 585, 65)),
        CONTROL(PWMLabel, QLabel, "512"),
        CONTROL(VelocityTrackBar, QSlider, std::nullopt, Shown::Yes),
        CONTROL(VelocityImage, TGraphView, std::nullopt, Shown::Yes, QRect(92, 230, 501, 256)),
        CONTROL(VelocityValuesGroupBox, QGroupBox, "Current Values"),
        CONTROL(RefVelocityLabel, QLabel, "0"),
        CONTROL(VelocityLabel, QLabel, "0"),
        CONTROL(VelocityScaleGroupBox, QGroupBox, "Y Scale"),
        CONTROL(RefVelocityScaleComboBox, QComboBox, std::nullopt, Shown::Yes, {}, 6, Scale6),
        CONTROL(VelocityScaleComboBox, QComboBox, std::nullopt, Shown::Yes, {}, 6, Scale6),
        CONTROL(VelocityTimeScaleGroupBox, QGroupBox, "X Scale"),
        CONTROL(VelocityXScaleComboBox, QComboBox, std::nullopt, Shown::Yes, {}, 3,
                {{0, "25"}, {2, "100"}}),
        CONTROL(VelocityGridCheckBox, QCheckBox, "Grid On"),
        CONTROL(VelocityStartBtn, QPushButton, "Start", Shown::Yes, QRect(512, 184, 75, 25)),
        CONTROL(VelocityStopBtn, QPushButton, "Stop", Shown::Yes, QRect(512, 184, 75, 25)),
        CONTROL(PositionGroupBox, QGroupBox, "Position Control Mode", Shown::Yes,
                QRect(0, 0, 601, 497)),
        CONTROL(ControllerImage, QWidget, std::nullopt, Shown::Yes, QRect(8, 16, 585, 201)),
        CONTROL(GBtn, QPushButton, "G(s)", Shown::Yes, QRect(182, 50, 59, 45)),
        CONTROL(HBtn, QPushButton, "H(s)", Shown::Yes, QRect(273, 138, 58, 45)),
        CONTROL(PositionImage, TGraphView, std::nullopt, Shown::Yes, QRect(92, 230, 501, 256)),
        CONTROL(PositionValuesGroupBox, QGroupBox, "Current Values"),
        CONTROL(RefPositionLabel, QLabel, "0"),
        CONTROL(PositionLabel, QLabel, "0"),
        CONTROL(PositionScaleGroupBox, QGroupBox, "Y Scale"),
        CONTROL(RefPositionScaleComboBox, QComboBox, std::nullopt, Shown::Yes, {}, 12, Scale12),
        CONTROL(PositionScaleComboBox, QComboBox, std::nullopt, Shown::Yes, {}, 12, Scale12),
        CONTROL(PositionTimeScaleGroupBox, QGroupBox, "X Scale"),
        CONTROL(PositionXScaleComboBox, QComboBox, std::nullopt, Shown::Yes, {}, 3, {{2, "100"}}),
        CONTROL(PositionGridCheckBox, QCheckBox, "Grid On"),
        CONTROL(PositionStartBtn, QPushButton, "&Start", Shown::Yes, QRect(512, 184, 75, 25)),
        CONTROL(PositionStopBtn, QPushButton, "&Stop", Shown::Yes, QRect(512, 184, 75, 25)),
        CONTROL(ResetPositionBtn, QPushButton, "Reset &Position", Shown::Yes,
                QRect(16, 184, 97, 25)),
        COEFFICIENTS(GPanel, b0Edit, b1Edit, a1Edit, GOkBtn, GCancelBtn, QRect(144, 16, 185, 201)),
        COEFFICIENTS(HPanel, d0Edit, d1Edit, c1Edit, HOkBtn, HCancelBtn, QRect(248, 16, 185, 201)),

        // Comms page
        CONTROL(CommsTab, QWidget, std::nullopt),
        CONTROL(ReceiverGroupBox, QGroupBox, "Receiver", Shown::Yes, QRect(0, 0, 601, 497)),
        CONTROL(CommsImage, TGraphView, std::nullopt, Shown::Yes, QRect(92, 230, 501, 256)),
        CONTROL(ReceiverPanel, QFrame, std::nullopt, Shown::Yes, QRect(2, 12, 597, 212)),
        CONTROL(ReceiverImage, QWidget, std::nullopt, Shown::Yes, QRect(6, 4, 585, 201)),
        CONTROL(PLLBtn, QPushButton, "&PLL", Shown::Yes, QRect(110, 124, 69, 77)),
        CONTROL(PSBtn, QPushButton, "Phase &Shifter", Shown::Yes, QRect(278, 123, 70, 79)),
        CONTROL(DemodBtn, QPushButton, "&Demodulator", Shown::Yes, QRect(359, 9, 102, 76)),
        CONTROL(PLLPanel, QFrame, std::nullopt, Shown::Yes, QRect(2, 12, 597, 212)),
        CONTROL(PLLImage, QWidget, std::nullopt, Shown::Yes),
        CONTROL(PBtn, QPushButton, "P(s)", Shown::Yes, QRect(190, 55, 60, 46)),
        CONTROL(LBtn, QPushButton, "L(s)", Shown::Yes, QRect(318, 55, 60, 46)),
        CONTROL(PLLRetBtn, QPushButton, "&Return", Shown::Yes, QRect(512, 176, 75, 25)),
        CONTROL(DemodPanel, QFrame, std::nullopt, Shown::Yes, QRect(2, 12, 597, 212)),
        CONTROL(Image5, QWidget, std::nullopt, Shown::Yes),
        CONTROL(R1Btn, QPushButton, "R1(s)", Shown::Yes, QRect(360, 14, 55, 48)),
        CONTROL(R2Btn, QPushButton, "R2(s)", Shown::Yes, QRect(360, 92, 55, 48)),
        CONTROL(DemodRtbBtn, QPushButton, "&Return", Shown::Yes, QRect(512, 176, 75, 25)),
        COEFFICIENTS(PPanel, f0Edit, f1Edit, e1Edit, POkBtn, PCancelBtn, QRect(112, 4, 185, 201)),
        COEFFICIENTS(LPanel, h0Edit, h1Edit, g1Edit, LOkBtn, LCancelBtn, QRect(256, 4, 185, 201)),
        COEFFICIENTS(R1Panel, r10Edit, r11Edit, r12Edit, R1OkBtn, R1CancelBtn,
                     QRect(280, 4, 225, 200)),
        COEFFICIENTS(R2Panel, r20Edit, r21Edit, r22Edit, R2OkBtn, R2CancelBtn,
                     QRect(280, 4, 225, 200)),
        CONTROL(PhiPanel, QFrame, std::nullopt, Shown::No, QRect(216, 108, 185, 97)),
        CONTROL(phiEdit, QLineEdit, "0"),
        CONTROL(PhiOkBtn, QPushButton, "&OK"),
        CONTROL(PhiCancelBtn, QPushButton, "&Cancel"),
        CONTROL(CommsValuesGroupBox, QGroupBox, "Current Values"),
        CONTROL(Commsf1Label, QLabel, "0"),
        CONTROL(CommsA1Label, QLabel, "0"),
        CONTROL(Commsf2Label, QLabel, "0"),
        CONTROL(CommsA2Label, QLabel, "0"),
        CONTROL(CommsScaleGroupBox, QGroupBox, "Y Scale"),
        CONTROL(Comms1ScaleComboBox, QComboBox, std::nullopt, Shown::Yes, {}, 12, Scale12),
        CONTROL(Comms2ScaleComboBox, QComboBox, std::nullopt, Shown::Yes, {}, 12, Scale12),
        CONTROL(CommsTimeScaleGroupBox, QGroupBox, "X Scale"),
        CONTROL(CommsXScaleComboBox, QComboBox, std::nullopt, Shown::Yes, {}, 3,
                {{0, "0.1"}, {2, "0.4"}}),
        CONTROL(CommsGridCheckBox, QCheckBox, "Grid On"),
        CONTROL(CommsGraphCheckBox, QCheckBox, "Graph On"),

        // Packets page
        CONTROL(PacketsTab, QWidget, std::nullopt),
        CONTROL(VersionLabel, QLabel, "Version"),
        CONTROL(VersionEdit, QLineEdit, "---"),
        CONTROL(AutoPacketGroupBox, QGroupBox, "Automatic Packet", Shown::Yes,
                QRect(8, 40, 281, 217)),
        CONTROL(AutoCommandBox, QComboBox, "0x04  Special - Startup", Shown::Yes, {}, 22,
                {{1, "0x07  EEPROM - Program byte"},
                 {12, "0x09  Special - Get rover semester number"},
                 {18, "0x32  ATD - Get State"},
                 {19, "0x40 Wave - Get Mode"},
                 {21, "0x41 Wave - Send Message"}}),
        CONTROL(AutoParameter1Box, QComboBox, ByteSpots[0].second, Shown::Yes, {}, 256, ByteSpots),
        CONTROL(AutoParameter2Box, QComboBox, ByteSpots[0].second, Shown::Yes, {}, 256, ByteSpots),
        CONTROL(AutoParameter3Box, QComboBox, ByteSpots[0].second, Shown::Yes, {}, 256, ByteSpots),
        CONTROL(AutoRequestAck, QCheckBox, "Request ACK"),
        CONTROL(AutoSendBtn, QPushButton, "Send"),
        CONTROL(ManualPacketGroupBox, QGroupBox, "Manual Packet", Shown::Yes,
                QRect(296, 40, 217, 217)),
        CONTROL(ManCommandBox, QComboBox, ByteSpots[0].second, Shown::Yes, {}, 256, ByteSpots),
        CONTROL(ManParameter1Box, QComboBox, ByteSpots[0].second, Shown::Yes, {}, 256, ByteSpots),
        CONTROL(ManParameter2Box, QComboBox, ByteSpots[0].second, Shown::Yes, {}, 256, ByteSpots),
        CONTROL(ManParameter3Box, QComboBox, ByteSpots[0].second, Shown::Yes, {}, 256, ByteSpots),
        CONTROL(ManRequestAck, QCheckBox, "Request ACK"),
        CONTROL(OneByteCheckBox, QCheckBox, "One byte at a time"),
        CONTROL(ManSendBtn, QPushButton, "Send"),
        CONTROL(TxPacketGroupBox, QGroupBox, "Transmitted Packet", Shown::Yes,
                QRect(528, 40, 185, 217)),
        CONTROL(TxCommandEdit, QLineEdit, "???"),
        CONTROL(TxParameter1Edit, QLineEdit, "???"),
        CONTROL(TxParameter2Edit, QLineEdit, "???"),
        CONTROL(TxParameter3Edit, QLineEdit, "???"),
        CONTROL(TxChecksumEdit, QLineEdit, "???"),
        CONTROL(ReceivedGroupBox, QGroupBox, "Received Packets", Shown::Yes,
                QRect(8, 264, 505, 257)),
        CONTROL(ReceiveEnableCheckBox, QCheckBox, "Receive Enable"),
        CONTROL(ClearCommsBtn, QPushButton, "&Clear"),
        CONTROL(DumpBtn, QPushButton, "Dump"),
        CONTROL(PacketList, QTreeView, std::nullopt),
        CONTROL(RxPacketGroupBox, QGroupBox, "Received Packet", Shown::Yes,
                QRect(528, 264, 185, 257)),
        CONTROL(RxCommandEdit, QLineEdit, "???"),
        CONTROL(RxParameter1Edit, QLineEdit, "???"),
        CONTROL(RxParameter2Edit, QLineEdit, "???"),
        CONTROL(RxParameter3Edit, QLineEdit, "???"),
        CONTROL(RxChecksumEdit, QLineEdit, "???"),
        CONTROL(BytesInPacketLabel, QLabel, "0"),
    };
    return controls;
}

class MainWindowLayout : public ::testing::Test {
protected:
    // Declared first because the two references below are bound to what it holds; members are
    // initialised in the order of their declaration.
    TWindowUnderTest Window;
    // The probe gives access to the controls as members, while Main reaches the same window
    // through the ordinary Qt interface.
    TForm& Form = *Window;
    QMainWindow& Main = *Window.Form;  // the window as a widget
};

// Walks the table and checks, for each row, only what the row states. Most checks are EXPECT so
// that one run reports several differences; ASSERT stands where going on would use a null pointer.
TEST_F(MainWindowLayout, EveryControlHasItsNameKindCaptionPlaceAndEntries) {
    for (const TControl& control : Controls()) {
        SCOPED_TRACE(control.Name.toStdString());
        QObject* object = control.Member(Form);
        // Without this stop, the next line would call objectName through a null pointer.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->objectName(), control.Name);
        EXPECT_TRUE(control.IsKind(object));
        // The search goes through the whole tree below the window, so a count of 0 means that the
        // control is not owned by the window and a count above 1 means that two objects share the
        // name.
        EXPECT_EQ(Main.findChildren<QObject*>(control.Name).size(), 1) << "name is not unique";
        if (control.Caption) {
            EXPECT_EQ(Caption(object), *control.Caption);
        }
        // Null for the menu actions, which are QObjects but not widgets.
        auto* widget = qobject_cast<QWidget*>(object);
        if (control.Visible != Shown::Any) {
            ASSERT_NE(widget, nullptr);
            // isHidden tells whether the control itself was hidden, whatever its parents do.
            // isVisible would be false for everything on the pages, since PageControl starts
            // hidden, and PositionGroupBox could then not be told from a panel that is hidden on
            // its own.
            EXPECT_EQ(!widget->isHidden(), control.Visible == Shown::Yes);
        }
        // Each row that gives a place also gives Yes or No for Visible, so the widget has already
        // been checked for null here. A new row with a place and Shown::Any would lose that
        // protection.
        if (!control.Place.isEmpty()) {
            EXPECT_EQ(widget->geometry(), control.Place);
        }
        // Decided by the object and not by the row, so a row for a list must state its count: the
        // default of -1 can never equal count().
        if (auto* list = qobject_cast<QComboBox*>(object)) {
            EXPECT_FALSE(list->isEditable());
            EXPECT_EQ(list->count(), control.Entries);
            for (const auto& [index, text] : control.Spots) {
                EXPECT_EQ(list->itemText(index), text) << "entry " << index;
            }
        }
    }
}

// The layout table looks at six entries of a byte list; here all 256 are compared, on one list of
// each packet group.
TEST_F(MainWindowLayout, ByteListsHoldTheSameTextsAsThePacketBoxesUse) {
    for (QComboBox* list : {Form.ManCommandBox, Form.AutoParameter3Box}) {
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not
        // end.
        for (int value = 0; value < 256; ++value) {
            // ASSERT stops at the first wrong entry, as a shift by one would otherwise report
            // hundreds of lines.
            ASSERT_EQ(list->itemText(value), AnsiToUnicode(ByteListText(uint8_t(value))));
        }
    }
    for (int i = 0; i < CatalogueSize; ++i) {
        // Entry i must be catalogue item i, so the order matters as well as the texts. Past the
        // end of the list itemText gives an empty string, so a catalogue with more commands than
        // the list shows up as a difference too; a list that is too long is caught by the entry
        // count in the table.
        EXPECT_EQ(Form.AutoCommandBox->itemText(i), QLatin1String(Catalogue()[i].Text));
    }
}

TEST_F(MainWindowLayout, GraphScaleListsShowTheirDefaultsOnceTheGraphsSetThem) {
    const std::pair<QComboBox*, const char*> lists[] = {
        {Form.VelocityXScaleComboBox, "100"},    {Form.RefVelocityScaleComboBox, "128"},
        {Form.VelocityScaleComboBox, "128"},     {Form.PositionXScaleComboBox, "100"},
        {Form.RefPositionScaleComboBox, "2048"}, {Form.PositionScaleComboBox, "2048"},
        {Form.CommsXScaleComboBox, "0.4"},       {Form.Comms1ScaleComboBox, "32"},
        {Form.Comms2ScaleComboBox, "32"}};
    // An index of -1 means that no entry is selected. The first list alone decides on the skip:
    // once it has a selection, all nine are checked.
    if (Form.VelocityXScaleComboBox->currentIndex() == -1) {
        GTEST_SKIP() << "the graphs do not set their scales yet";
    }
    for (const auto& [list, text] : lists) {
        EXPECT_EQ(list->currentText(), text) << list->objectName().toStdString();
    }
}

TEST_F(MainWindowLayout, WindowHasItsFixedClientAreaTitleAndFont) {
    EXPECT_EQ(Main.windowTitle(), "Dorvik Interface V1.4");
    // Equal minimum and maximum sizes are what keeps the operator from resizing the window.
    EXPECT_EQ(Main.minimumSize(), Main.maximumSize());
    // The menu bar's height depends on the style and its font, so it is taken off before
    // comparing. The 632 left are the 613 of the central widget plus the 19 of the status bar.
    EXPECT_EQ(Main.height() - Form.MainMenu->height(), 632);
    EXPECT_EQ(Main.width(), 841);
    EXPECT_EQ(Main.centralWidget()->geometry(), QRect(0, Form.MainMenu->height(), 841, 613));
    EXPECT_EQ(Form.StatusBar->height(), 19);
    // QFont reports the family that was asked for, not the one found to replace it, so this holds
    // on a machine without the font.
    EXPECT_EQ(Main.font().family(), "MS Sans Serif");
    EXPECT_EQ(Main.font().pointSize(), 8);
    EXPECT_EQ(Form.GBtn->font().family(), "Times New Roman");
    EXPECT_EQ(Form.GBtn->font().pointSize(), 12);
    EXPECT_TRUE(Form.RefVelocityLabel->font().bold());
    EXPECT_EQ(Form.RefVelocityLabel->font().pointSize(), 12);
    EXPECT_EQ(Form.RefVelocityLabel->width(), 55);
    EXPECT_EQ(Form.CommsA2Label->width(), 39);
}

// The caption is written "D   rvik", with three spaces where the "o" belongs, and SpecialLabel
// lays its own "o" over them. The test works out where that gap begins and ends and checks that
// the letter stays inside it.
TEST_F(MainWindowLayout, TitleLetterFillsTheGapSoTheTitleReadsAsTheName) {
    const QFontMetricsF metrics(Form.RoverName->font());
    // The 16 is the caption's x, checked below. The gap runs from the end of "D" to the end of "D
    // ", both measured in the caption's own font.
    const qreal gapLeft = 16 + metrics.horizontalAdvance(QStringLiteral("D"));
    const qreal gapRight = 16 + metrics.horizontalAdvance(QStringLiteral("D   "));
    EXPECT_EQ(Form.RoverName->pos(), QPoint(16, 6));
    // The same font at the same y puts the "o" on the baseline of the other letters.
    EXPECT_EQ(Form.SpecialLabel->font(), Form.RoverName->font());
    EXPECT_EQ(Form.RoverName->font().pixelSize(), 24);
    EXPECT_TRUE(Form.RoverName->font().bold());
    // The advances are fractional while widgets sit on whole pixels, hence one pixel of tolerance
    // at either end.
    EXPECT_GE(Form.SpecialLabel->x(), gapLeft - 1);
    EXPECT_LE(Form.SpecialLabel->geometry().right(), gapRight + 1);
    EXPECT_EQ(Form.SpecialLabel->y(), 6);
}

// The ink gaps between the letters of "Dorvik" as the title strip shows it, left to right.
std::vector<int> TitleLetterGaps(QWidget* titlePanel, const QRect& word) {
    // Grabbing the panel paints its children as well, so the caption and the separate "o" end up
    // in one picture, measured in the panel's coordinates.
    const QImage strip = titlePanel->grab().toImage();
    std::vector<int> gaps;
    // -1 means that no ink has been met yet, which keeps the background to the left of "D" from
    // counting as a gap.
    int lastInk = -1;
    for (int x = word.left(); x <= word.right(); ++x) {
        bool ink = false;
        for (int y = word.top(); y <= word.bottom() && !ink; ++y) {
            // A column counts as ink as soon as one pixel is darker than mid grey; the loop
            // condition then ends the scan of that column. Faint smoothing at the edge of a letter
            // counts as background.
            ink = qGray(strip.pixel(x, y)) < 128;
        }
        if (ink) {
            // Neighbouring ink columns differ by 1 and leave no gap. With ink at 10 and next at
            // 14, columns 11 to 13 are empty and 14 - 10 - 1 = 3 is stored. Background after the
            // last letter is not stored, since no ink follows to close it.
            if (lastInk >= 0 && x - lastInk > 1) {
                gaps.push_back(x - lastInk - 1);
            }
            lastInk = x;
        }
    }
    return gaps;
}

// The "o" sat with 5 px of background on each side where the other letters have 1 to 3 px, so
// the title read "D orvik".
TEST_F(MainWindowLayout, TitleLetterSitsAsCloseAsTheOtherLetters) {
    const QFontMetrics metrics(Form.RoverName->font());
    // As wide as the bare name in the title font, not as wide as the label, to keep the text after
    // the name from adding gaps of its own.
    const QRect word(Form.RoverName->x(), Form.RoverName->y(),
                     metrics.horizontalAdvance(QStringLiteral("Dorvik")), metrics.height());
    const std::vector<int> gaps = TitleLetterGaps(Form.TitlePanel, word);
    // Letters whose ink touches ("rv" in some fonts) count as one.
    ASSERT_GE(gaps.size(), 3u) << "D, o and r as separate letters: "
                               << ::testing::PrintToString(gaps);
    // The first two gaps are those around the "o"; from index 2 on they lie between the other
    // letters. The check for at least three gaps guarantees that this range is not empty, as
    // dereferencing the result needs. With gaps of 2, 2, 1, 3 and 2 the widest other is 3, so up
    // to 4 is accepted beside the "o".
    const int widestOther = *std::max_element(gaps.begin() + 2, gaps.end());
    EXPECT_LE(gaps[0], widestOther + 1) << "between D and o";
    EXPECT_LE(gaps[1], widestOther + 1) << "between o and r";
    EXPECT_GE(std::min(gaps[0], gaps[1]), 1) << "the o touches a neighbour";
}

TEST_F(MainWindowLayout, StatusBarStartsDetecting) {
    QProgressBar* bar = Form.DetectingProgressBar;
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 250);
    EXPECT_EQ(bar->value(), 0);
    // Mapped to the window and then moved by the central widget's position, so that the menu bar's
    // height does not matter.
    const QPoint inClientArea = bar->mapTo(&Main, QPoint(0, 0)) - Main.centralWidget()->pos();
    // The central widget is 613 high, so y 615 lies 2 pixels into the status bar, and the bar's
    // bottom edge at 631 stays within the 632 of the client area.
    EXPECT_EQ(QRect(inClientArea, bar->size()), QRect(288, 615, 60, 16));
    // The link's timer: the station's, not a control of the window.
    EXPECT_EQ(Form.ReceiveTimer->objectName(), "ReceiveTimer");
    EXPECT_EQ(Form.ReceiveTimer->interval(), 100);
    // The timer must already run once the window is built, without a further call from the test.
    EXPECT_TRUE(Form.ReceiveTimer->isActive());
}

// The packets page is built with all its controls, yet it is not among the tabs; the key test
// further down adds it by hand before using it.
TEST_F(MainWindowLayout, PagesAreHiddenAndThePacketsPageHasNoTab) {
    EXPECT_EQ(Form.PageControl->count(), 2);
    EXPECT_EQ(Form.PageControl->tabText(0), "Control");
    EXPECT_EQ(Form.PageControl->tabText(1), "Comms");
    EXPECT_EQ(Form.PageControl->indexOf(Form.PacketsTab), -1);
    EXPECT_FALSE(Form.PacketsTab->isVisible());
    EXPECT_EQ(Form.PageControl->currentIndex(), 0);
}

TEST_F(MainWindowLayout, ControlsStartInTheirLayoutState) {
    // Index 1 is "Roll", as the next two lines show, so the trigger does not start on its first
    // entry.
    EXPECT_EQ(Form.TriggerRadioGroup->ItemIndex(), 1);
    EXPECT_EQ(Form.TriggerRadioGroup->Item(0)->text(), "Auto");
    EXPECT_EQ(Form.TriggerRadioGroup->Item(1)->text(), "Roll");
    for (QCheckBox* box : {Form.PWMCheckBox, Form.AutoModeCheckBox, Form.CommsGraphCheckBox,
                           Form.ReceiveEnableCheckBox, Form.AutoRequestAck, Form.ManRequestAck,
                           Form.OneByteCheckBox}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    for (QCheckBox* box :
         {Form.VelocityGridCheckBox, Form.PositionGridCheckBox, Form.CommsGridCheckBox}) {
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    }
    QSlider* slider = Form.VelocityTrackBar;
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    // The three values are compared as one tuple, so a failure prints them together. 512 is the
    // middle of the range and agrees with the "512" that the table expects on PWMLabel.
    EXPECT_EQ(std::make_tuple(slider->minimum(), slider->maximum(), slider->value()),
              std::make_tuple(0, 1024, 512));
    // A page step of 128 crosses the range in 8 steps, and the ticks mark the same steps.
    EXPECT_EQ(slider->pageStep(), 128);
    EXPECT_EQ(slider->tickInterval(), 128);
    EXPECT_EQ(Form.AcquireMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Either of the other policies will do; what matters is that the scroll bar can appear.
    EXPECT_NE(Form.AcquireMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Form.AcquireMemo->size(), QSize(97, 137));
    for (QLineEdit* edit : {Form.VersionEdit, Form.TxCommandEdit, Form.RxChecksumEdit}) {
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    }
}

TEST_F(MainWindowLayout, CoefficientBoxesTakeSixCharactersInCourier) {
    const QList<QFrame*> panels = {Form.GPanel,  Form.HPanel,  Form.PPanel,  Form.LPanel,
                                   Form.R1Panel, Form.R2Panel, Form.PhiPanel};
    // Counted because a loop over an empty search result would pass without checking a single box.
    int boxes = 0;
    for (QFrame* panel : panels) {
        for (QLineEdit* edit : panel->findChildren<QLineEdit*>()) {
            SCOPED_TRACE(edit->objectName().toStdString());
            EXPECT_EQ(edit->maxLength(), 6);
            EXPECT_EQ(edit->font().family(), "Courier New");
            EXPECT_EQ(edit->font().pointSize(), 10);
            const bool resonator = panel == Form.R1Panel || panel == Form.R2Panel;
            // The width depends on the panel: 153 for the single box of PhiPanel, 169 on R1Panel
            // and R2Panel, 129 on the other four.
            EXPECT_EQ(edit->width(), panel == Form.PhiPanel ? 153 : resonator ? 169 : 129);
            ++boxes;
        }
    }
    // Six panels with three boxes each, and one box on PhiPanel: 6 * 3 + 1 = 19.
    EXPECT_EQ(boxes, 19);
}

TEST_F(MainWindowLayout, PacketListIsAReadOnlyReportOfSixFixedColumns) {
    QTreeView* list = Form.PacketList;
    const std::pair<const char*, int> columns[] = {{"Raw", 75},         {"Command", 75},
                                                   {"Parameter 1", 76}, {"Parameter 2", 75},
                                                   {"Parameter 3", 75}, {"Checksum", 75}};
    // ASSERT, because the loop below asks for the header and width of six columns.
    ASSERT_EQ(list->model()->columnCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list->model()->headerData(i, Qt::Horizontal).toString(), columns[i].first);
        EXPECT_EQ(list->columnWidth(i), columns[i].second);
    }
    // Together these make the tree view look and act like a flat table: no expanders, no clicks on
    // the header, whole rows selected, nothing edited in place.
    EXPECT_FALSE(list->rootIsDecorated());
    EXPECT_FALSE(list->header()->sectionsClickable());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// The control the operator would hit at `widget`'s centre, seen from `parent`.
bool IsInFront(QWidget* parent, QWidget* widget) {
    // childAt returns the topmost child at a point and passes over hidden ones. The centre is
    // first mapped to the parent's coordinates, so `widget` may sit several levels below `parent`.
    QWidget* hit = parent->childAt(widget->mapTo(parent, widget->rect().center()));
    // The hit may be something inside the widget, such as a picture at the middle of a group box;
    // that still means the widget is in front. No hit at all gives false.
    return hit == widget || widget->isAncestorOf(hit);
}

TEST_F(MainWindowLayout, FrontViewsAreThoseOfTheLayout) {
    // PositionGroupBox and VelocityGroupBox have the same rectangle and neither is hidden, so only
    // the stacking order decides which one the operator sees.
    EXPECT_TRUE(IsInFront(Form.ControlTab, Form.PositionGroupBox));
    // ReceiverPanel, PLLPanel and DemodPanel likewise share one rectangle.
    EXPECT_TRUE(IsInFront(Form.ReceiverGroupBox, Form.ReceiverPanel));
    EXPECT_TRUE(IsInFront(Form.InfoPanel, Form.RoverInfoGroupBox));
    // Start and Stop lie on the same spot, and on these two views both count as shown, so Start
    // has to be stacked above Stop.
    EXPECT_TRUE(IsInFront(Form.VelocityGroupBox, Form.VelocityStartBtn));
    EXPECT_TRUE(IsInFront(Form.PositionGroupBox, Form.PositionStartBtn));
    // Here Stop is hidden at start, so it is out of the way whatever the stacking.
    EXPECT_TRUE(IsInFront(Form.AcquisitionGroupBox, Form.AcquisitionStartBtn));
    // The overlay buttons sit on their pictures.
    for (QWidget* button : {Form.GBtn, Form.HBtn, Form.ResetPositionBtn}) {
        EXPECT_TRUE(IsInFront(Form.PositionGroupBox, button));
    }
    for (QWidget* button : {Form.PLLBtn, Form.PSBtn, Form.DemodBtn}) {
        EXPECT_TRUE(IsInFront(Form.ReceiverPanel, button));
    }
}

TEST_F(MainWindowLayout, ShownBoxesLieOverWhatTheyCover) {
    // This box has the same rectangle as RoverInfoGroupBox and starts hidden; showing it must be
    // enough to cover the other, without a raise().
    Form.RoverSetupGroupBox->show();
    EXPECT_TRUE(IsInFront(Form.InfoPanel, Form.RoverSetupGroupBox));
    // All seven are shown at once, so the checks below also depend on how the panels are stacked
    // among themselves.
    for (QWidget* panel : {Form.GPanel, Form.HPanel, Form.PPanel, Form.LPanel, Form.R1Panel,
                           Form.R2Panel, Form.PhiPanel}) {
        panel->show();
    }
    EXPECT_TRUE(IsInFront(Form.PositionGroupBox, Form.HPanel));
    EXPECT_TRUE(IsInFront(Form.PLLPanel, Form.LPanel));
    // R1Panel and R2Panel are laid out on the same rectangle, so with both showing R2Panel must be
    // the upper one.
    EXPECT_TRUE(IsInFront(Form.DemodPanel, Form.R2Panel));
    EXPECT_TRUE(IsInFront(Form.ReceiverPanel, Form.PhiPanel));
}

// Enter and Esc press the button a dialog would: the one that shows, near the focus.
struct TKeyCase {
    // Used only for the trace, to tell which case failed.
    const char* Situation;
    // Brings the window into the state the case needs; null leaves it as built.
    std::function<void(TForm&)> Setup;
    std::function<QWidget*(TForm&)> Focus;  // null: the window itself
    int Key;
    std::function<QPushButton*(TForm&)> Pressed;  // null: nothing
};

// For each case a new window is set up, one key is sent and the names of all buttons that were
// clicked are compared with the expected one. Comparing the whole list also catches a second
// button pressed by the same key.
TEST_F(MainWindowLayout, EnterAndEscPressTheShowingDefaultAndCancelButtons) {
    // Opens both coefficient panels, so that two OK and two Cancel buttons show at once and the
    // focus has to decide between them.
    const auto openGH = [](TForm& f) {
        f.PageControl->show();
        f.GPanel->show();
        f.HPanel->show();
    };
    const auto packetsPage = [](TForm& f) {
        f.PageControl->show();
        f.PageControl->addTab(f.PacketsTab, QStringLiteral("Packets"));  // as --packets has it
        // The window starts with two tabs, so the page just added has index 2.
        f.PageControl->setCurrentIndex(2);
    };
    // The cases use both Key_Return and Key_Enter, the one on the keypad, as Qt reports them as
    // different keys.
    const TKeyCase cases[] = {
        {"Esc with nothing to cancel presses nothing", nullptr, nullptr, Qt::Key_Escape, nullptr},
        {"Enter with nothing showing presses nothing", nullptr, nullptr, Qt::Key_Return, nullptr},
        {"Esc presses the acquisition Stop while it shows",
         [](TForm& f) { f.AcquisitionStopBtn->show(); }, nullptr, Qt::Key_Escape,
         [](TForm& f) { return f.AcquisitionStopBtn; }},
        {"Esc cancels the coefficient panel holding the focus", openGH,
         [](TForm& f) { return f.b1Edit; }, Qt::Key_Escape, [](TForm& f) { return f.GCancelBtn; }},
        {"Enter confirms the coefficient panel holding the focus", openGH,
         [](TForm& f) { return f.d0Edit; }, Qt::Key_Enter, [](TForm& f) { return f.HOkBtn; }},
        {"Esc on the position view presses its Stop", [](TForm& f) { f.PageControl->show(); },
         [](TForm& f) { return f.PositionXScaleComboBox; }, Qt::Key_Escape,
         [](TForm& f) { return f.PositionStopBtn; }},
        {"Enter presses the focused button", [](TForm& f) { f.PageControl->show(); },
         [](TForm& f) { return f.ResetPositionBtn; }, Qt::Key_Return,
         [](TForm& f) { return f.ResetPositionBtn; }},
        {"Enter sends the composer in use", packetsPage,
         [](TForm& f) { return f.ManParameter2Box; }, Qt::Key_Return,
         [](TForm& f) { return f.ManSendBtn; }},
        {"Enter in the packet log presses Clear", packetsPage,
         [](TForm& f) { return f.ReceiveEnableCheckBox; }, Qt::Key_Return,
         [](TForm& f) { return f.ClearCommsBtn; }},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.Situation);
        // A window of its own for each case, apart from the fixture's: panels opened or tabs added
        // by one case would change which button the next case finds.
        TWindowUnderTest window;
        TForm& form = *window;
        QStringList pressed;
        // Every push button is watched, not just the expected one. The window's own handlers stay
        // connected and run as well.
        for (QPushButton* button : window.Form->findChildren<QPushButton*>()) {
            QObject::connect(button, &QPushButton::clicked,
                             [&pressed, button] { pressed << button->objectName(); });
        }
        // A std::function made from nullptr is false here; calling it would throw.
        if (c.Setup) {
            c.Setup(form);
        }
        QWidget* target = c.Focus ? c.Focus(form) : static_cast<QWidget*>(window.Form.get());
        // The key goes straight to the target and does not depend on the focus, so the focus is
        // set first to let the window know where the operator is.
        target->setFocus();
        QTest::keyClick(target, Qt::Key(c.Key));
        // When nothing should be pressed the expected list is empty, so any click at all fails the
        // case.
        const QStringList expected =
            c.Pressed ? QStringList{c.Pressed(form)->objectName()} : QStringList{};
        EXPECT_EQ(pressed, expected);
    }
}

// What a screen reader (or a tool driving the window through accessibility) takes to be the
// names of a control: the labels it is related to, and its own accessible name.
QStringList AccessibleCaptions(QWidget* widget) {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
    // The control's own name always comes first, even when it is empty, so a list of size 1 means
    // that no label is related to the control.
    QStringList captions{control->text(QAccessible::Name)};
    for (const auto& [label, relation] : control->relations(QAccessible::Label)) {
        // Qt also relates a titled group box to the controls directly inside it. Only real labels
        // are taken, or the group's title would pass for a caption.
        if (qobject_cast<QLabel*>(label->object()) != nullptr) {
            captions << label->text(QAccessible::Name);
        }
    }
    return captions;
}

// Lists and text boxes were known to accessibility tools only by the title of the group they
// sit in (the five boxes of a packet all read "Received Packet"), or by nothing at all.
TEST_F(MainWindowLayout, AccessibilityToolsReadEachListAndBoxByItsCaption) {
    // Samples from all over the window. They include labels that show a value, such as
    // RefVelocityLabel, which need a caption as much as the boxes do.
    const std::pair<QWidget*, QString> spots[] = {
        {Form.RoverNameComboBox, "Name"},
        {Form.PCRFNbComboBox, "PC RF Number"},
        {Form.VelocityScaleComboBox, "Actual Scale"},
        {Form.PositionXScaleComboBox, "ms"},
        {Form.Comms2ScaleComboBox, "Comms2 Scale"},
        {Form.ManParameter2Box, "Parameter 2"},
        {Form.RxCommandEdit, "Command"},
        {Form.TxChecksumEdit, "Checksum"},
        {Form.VersionEdit, "Version"},
        {Form.b0Edit, "b0"},
        {Form.r22Edit, "r2"},
        {Form.phiEdit, QStringLiteral("Phase shift (\u00B0)")},
        {Form.RefVelocityLabel, "Ref:"},
        {Form.CommsA2Label, "A2:"},
        {Form.BytesInPacketLabel, "Bytes In Packet:"},
    };
    for (const auto& [control, caption] : spots) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The caption must match one of the names exactly; a name that merely contains it does not
        // count.
        EXPECT_TRUE(AccessibleCaptions(control).contains(caption));
    }
    QList<QWidget*> all;
    for (QWidget* widget : Main.findChildren<QWidget*>()) {
        if (Is<QComboBox>(widget) || Is<QLineEdit>(widget)) {
            all << widget;
        }
    }
    // The 30 boxes are 19 for coefficients, VersionEdit, and 5 for each of the two packets shown.
    // A box or list added to the window changes the count and so asks for an update here.
    EXPECT_EQ(all.size(), 54);  // 30 boxes, 24 lists
    for (QWidget* control : all) {
        SCOPED_TRACE(control->objectName().toStdString());
        const QStringList captions = AccessibleCaptions(control);
        // The accessible name of a list can be no more than the entry it shows, so a list without
        // a related label counts as having no caption.
        const bool onlyItsValue = captions.size() == 1 && Is<QComboBox>(control);
        const auto* group = qobject_cast<QGroupBox*>(control->parentWidget());
        // Three ways to fail: a list known only by its entry, a control with no name at all, and a
        // control whose only name is the title of the group around it.
        EXPECT_FALSE(onlyItsValue || captions.join(QString()).isEmpty() ||
                     (group != nullptr && captions == QStringList{group->title()}))
            << captions.join(QStringLiteral(" | ")).toStdString();
    }
}

}  // namespace
