// The left column: rover information, the hidden rover setup over it, and the acquisition box.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/diagrams/Icons.h"
#include "app/widgets/RadioGroup.h"
#include "app/window/Layout.h"
#include "app/window/LeftColumnWidgets.h"

// Builds three boxes as children of InfoPanel and stores pointers to the controls in the fields.
// The first two share one place, with only the information box shown at first; the acquisition box
// stands below them. Inside the upper boxes a running `y` stacks the rows, so moving a call moves
// its row, while the acquisition box uses fixed positions. Signals are not connected here.
void TLeftColumnWidgets::Build(QWidget* InfoPanel) {
    using namespace layout;
    // One rectangle for both upper boxes, so the setup box covers the information box exactly when
    // shown.
    const QRect roverBoxPlace(0, 0, 113, 233);
    const int rowGap = 6;

    RoverInfoGroupBox = NewGroupBox(InfoPanel, QStringLiteral("RoverInfoGroupBox"),
                                    QStringLiteral("Rover Info"), roverBoxPlace);
    // NewListRow moves `y` below each list; the gaps and the check box row have to be added by
    // hand.
    int y = GroupTop + 2;
    // Like the other lists it starts with no selection, index -1, and not on "---", which is entry
    // 0.
    RoverNameComboBox =
        NewListRow(RoverInfoGroupBox, QStringLiteral("Name"), QStringLiteral("RoverNameComboBox"),
                   {QStringLiteral("---"), QStringLiteral("Tarnby"), QStringLiteral("Vesk"),
                    QStringLiteral("Pilovan"), QStringLiteral("'Oswy'"), QStringLiteral("Ilvo"),
                    QStringLiteral("Brask"), QStringLiteral("Yolt"), QStringLiteral("Zeppa"),
                    QStringLiteral("Nimbo"), QStringLiteral("Wexa"), QStringLiteral("Sorbel"),
                    QStringLiteral("Ulme")},
                   y);
    y += rowGap;
    ControlModeComboBox = NewListRow(RoverInfoGroupBox, QStringLiteral("Control Mode"),
                                     QStringLiteral("ControlModeComboBox"),
                                     {QStringLiteral("---"), QStringLiteral("Manual"),
                                      QStringLiteral("Velocity"), QStringLiteral("Position")},
                                     y);
    y += rowGap;
    PWMCheckBox = NewCheckBox(RoverInfoGroupBox, QStringLiteral("PWMCheckBox"),
                              QStringLiteral("Enable Motors"), QPoint(8, y), false);
    // NewCheckBox does not move `y`, so its height is added here, or the next caption would lie on
    // top of the box.
    y += CheckHeight() + rowGap;
    // The caption is kept as well as the list, so that other code can reach both; the Name and
    // Control Mode captions are not kept.
    CommsModeComboBox = NewListRow(
        RoverInfoGroupBox, QStringLiteral("Comms Mode"), QStringLiteral("CommsModeComboBox"),
        {QStringLiteral("---"), QStringLiteral("Test Msg"), QStringLiteral("Test VCO"),
         QStringLiteral("Test PLL"), QStringLiteral("Test Demod"), QStringLiteral("Normal")},
        y, &CommsModeLabel, QStringLiteral("CommsModeLabel"));
    y += rowGap;
    MessageComboBox =
        NewListRow(RoverInfoGroupBox, QStringLiteral("Message"), QStringLiteral("MessageComboBox"),
                   {QStringLiteral("No Message"), QStringLiteral("Message 1"),
                    QStringLiteral("Message 2"), QStringLiteral("Message 1 & 2")},
                   y, &MessageLabel, QStringLiteral("MessageLabel"));

    // Created second, so that when shown it lies over the information box.
    RoverSetupGroupBox = NewGroupBox(InfoPanel, QStringLiteral("RoverSetupGroupBox"),
                                     QStringLiteral("Rover Setup"), roverBoxPlace);
    // Without its own background the information box would show between the setup controls.
    MakeOpaque(RoverSetupGroupBox);
    // Hidden explicitly, so it stays hidden when InfoPanel is shown, until something shows it by
    // name.
    RoverSetupGroupBox->hide();
    // Starts again from the top, because positions are relative to the new box.
    y = GroupTop + 2;
    QStringList rfNumbers{QStringLiteral("---")};
    // With "---" as entry 0, the index of each entry equals its number: entry 12 reads "12".
    for (int number = 1; number <= 12; ++number) {
        rfNumbers << QString::number(number);
    }
    PCRFNbComboBox = NewListRow(RoverSetupGroupBox, QStringLiteral("PC RF Number"),
                                QStringLiteral("PCRFNbComboBox"), rfNumbers, y, &PCRFNbLabel,
                                QStringLiteral("PCRFNbLabel"));
    y += 2;
    // Addresses of the fields, so the loop can fill them: i = 0 sets RF1Label and names it
    // "RF1Label". Keep this array and the texts in the same order.
    QLabel** notes[3] = {&RF1Label, &RF2Label, &RF3Label};
    const QString noteTexts[3] = {QStringLiteral("Any change requires"),
                                  QStringLiteral("the DLP RFZ-1 to be"),
                                  QStringLiteral("reest (unplug USB)")};
    for (int i = 0; i < 3; ++i) {
        *notes[i] = NewLabel(RoverSetupGroupBox, noteTexts[i], QPoint(8, y),
                             QStringLiteral("RF%1Label").arg(i + 1));
        y += LabelHeight();
    }
    y += 2;
    AutoModeCheckBox = NewCheckBox(RoverSetupGroupBox, QStringLiteral("AutoModeCheckBox"),
                                   QStringLiteral("Auto Mode"), QPoint(8, y), false);
    // The gaps here are 2 to 4 px instead of rowGap, as this box has to hold the three note lines
    // as well in the same 233 px.
    y += CheckHeight() + 2;
    SemesterComboBox = NewListRow(
        RoverSetupGroupBox, QStringLiteral("Semester"), QStringLiteral("SemesterComboBox"),
        {QStringLiteral("---"), QStringLiteral("Odd Autumn"), QStringLiteral("Odd Spring"),
         QStringLiteral("Even Autumn"), QStringLiteral("Even Spring")},
        y, &SemesterLabel, QStringLiteral("SemesterLabel"));
    y += 4;
    ATDModeComboBox = NewListRow(
        RoverSetupGroupBox, QStringLiteral("ATD Mode"), QStringLiteral("ATDModeComboBox"),
        {QStringLiteral("..."), QStringLiteral("Calibrate"), QStringLiteral("Normal")}, y,
        &ATDModeLabel, QStringLiteral("ATDModeLabel"));

    // Starts at 248, 15 px below the upper boxes, which end at 233. Its contents are at fixed
    // places, so the boxes above do not affect them.
    AcquisitionGroupBox = NewGroupBox(InfoPanel, QStringLiteral("AcquisitionGroupBox"),
                                      QStringLiteral("Acquisition"), QRect(1, 248, 113, 274));
    TriggerRadioGroup =
        new TRadioGroup(QStringLiteral("Trigger"), {QStringLiteral("Auto"), QStringLiteral("Roll")},
                        AcquisitionGroupBox);
    TriggerRadioGroup->setObjectName(QStringLiteral("TriggerRadioGroup"));
    TriggerRadioGroup->setGeometry(8, GroupTop, 97, 38);
    // Needs the group to have a layout by the time its constructor returns. The narrow margins and
    // spacing let both choices fit the 97 by 38 px set above.
    TriggerRadioGroup->layout()->setContentsMargins(4, 0, 0, 0);
    TriggerRadioGroup->layout()->setSpacing(4);
    TriggerRadioGroup->SetItemIndex(1);
    // Stop first, so that Start lies in front of it.
    const QRect startStopPlace(19, 56, 75, ButtonHeight);
    AcquisitionStopBtn = NewButton(AcquisitionGroupBox, QStringLiteral("AcquisitionStopBtn"),
                                   QStringLiteral("Stop"), startStopPlace, StopIcon());
    // Both buttons occupy the same rectangle and only Start is visible at first. Code that swaps
    // them should hide one and show the other.
    AcquisitionStopBtn->hide();
    AcquisitionStartBtn = NewButton(AcquisitionGroupBox, QStringLiteral("AcquisitionStartBtn"),
                                    QStringLiteral("Start"), startStopPlace, StartIcon());
    AcquireMemo = new QPlainTextEdit(AcquisitionGroupBox);
    AcquireMemo->setObjectName(QStringLiteral("AcquireMemo"));
    // With the bar always there, the text area keeps its width as the memo fills.
    AcquireMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each line stays on one row, however long, so long lines scroll sideways instead of wrapping.
    AcquireMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Its lines are numbers, which look the same without text shaping, and hundreds of new
    // lines a second are laid out for display.
    QFont memoFont = AcquireMemo->font();
    memoFont.setStyleStrategy(QFont::PreferNoShaping);
    // font() gave a copy, so the changed style strategy only counts once it is set back.
    AcquireMemo->setFont(memoFont);
    // Ends at 90 + 137 = 227, 10 px above the Save button at 237.
    AcquireMemo->setGeometry(8, 90, 97, 137);
    SaveAcquisitionBtn =
        NewButton(AcquisitionGroupBox, QStringLiteral("SaveAcquisitionBtn"),
                  QStringLiteral("&Save"), QRect(19, 237, 75, ButtonHeight), SaveIcon());
}
