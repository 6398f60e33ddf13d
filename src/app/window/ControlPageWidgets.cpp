// The Control page: the empty view, the velocity view and the position view, stacked at
// (0, 0) with the position view in front.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/diagrams/Diagrams.h"
#include "app/diagrams/Icons.h"
#include "app/diagrams/PictureView.h"
#include "app/widgets/GraphView.h"
#include "app/window/ControlPageWidgets.h"
#include "app/window/GraphColumn.h"
#include "app/window/Layout.h"

namespace {

// All three views take this one rectangle, so a view that is in front hides the others completely.
const QRect ViewPlace(0, 0, 601, 497);
// Measured from the group box, not from the tab. It ends at y 216, above the charts, which start
// at y 230.
const QRect DiagramPlace(8, 16, 585, 201);
const QPoint ChartPlace(92, 230);
// Start and Stop of a view share this place. It begins at x 512, to the right of the velocity
// slider, which ends at x 497 in the same coordinates (8 for its box, 110 for its own offset, 380
// wide).
const QRect StartStopPlace(512, 184, 75, layout::ButtonHeight);

// Makes the entries of a scale list, doubling from 4: a count of 6 gives 4 to 128, a count of 12
// gives 4 to 8192. Zero or less gives an empty list.
QStringList ScaleEntries(int count) {
    QStringList entries;
    for (int i = 0; i < count; ++i) {
        // The shift is done in int, so a count above 29 would overflow.
        entries << QString::number(4 << i);
    }
    return entries;
}

}  // namespace

// Sibling widgets stack in the order they are created, so these calls also decide which view lies
// in front. Moving one of them changes the view seen first.
void TControlPageWidgets::Build(QWidget* ControlTab) {
    DefaultPanel = new QFrame(ControlTab);
    DefaultPanel->setObjectName(QStringLiteral("DefaultPanel"));
    DefaultPanel->setGeometry(ViewPlace);
    layout::MakeOpaque(DefaultPanel);
    BuildVelocityView(ControlTab);
    BuildPositionView(ControlTab);
    BuildStepFigures(ControlTab);
}

void TControlPageWidgets::BuildVelocityView(QWidget* ControlTab) {
    using namespace layout;
    VelocityGroupBox = NewGroupBox(ControlTab, QStringLiteral("VelocityGroupBox"),
                                   QStringLiteral("Velocity Mode"), ViewPlace);
    MakeOpaque(VelocityGroupBox);
    Image3 = new TPictureView(&DrawRoverDiagram, VelocityGroupBox);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(DiagramPlace);

    // Covers the lowest 65 pixels of the diagram, from y 152 to the same bottom edge (152 + 65 =
    // 16 + 201). It has to be created after the picture to lie above it.
    ManualVelocityGroupBox = NewGroupBox(VelocityGroupBox, QStringLiteral("ManualVelocityGroupBox"),
                                         QStringLiteral("Manual Velocity"), QRect(8, 152, 585, 65));
    MakeOpaque(ManualVelocityGroupBox);
    QLabel* widthCaption =
        NewLabel(ManualVelocityGroupBox, QStringLiteral("PWM Width:"), QPoint(12, 30));
    // Starts 6 pixels right of the caption's real edge, so the caption must be built first. The
    // text matches the slider's start value set below.
    PWMLabel =
        NewLabel(ManualVelocityGroupBox, QStringLiteral("512"),
                 QPoint(widthCaption->geometry().right() + 6, 30), QStringLiteral("PWMLabel"));
    // A fixed width keeps the label's size the same whether it holds one digit or the four of
    // 1024.
    PWMLabel->setFixedWidth(30);
    widthCaption->setBuddy(PWMLabel);
    VelocityTrackBar = new QSlider(Qt::Horizontal, ManualVelocityGroupBox);
    VelocityTrackBar->setObjectName(QStringLiteral("VelocityTrackBar"));
    // The middle of the range is 512, and a page step equals a tick interval: eight steps of 128
    // lead from one end to the other.
    VelocityTrackBar->setRange(0, 1024);
    VelocityTrackBar->setPageStep(128);
    VelocityTrackBar->setSingleStep(1);
    VelocityTrackBar->setTickInterval(128);
    VelocityTrackBar->setTickPosition(QSlider::TicksBelow);
    // Must follow setRange: a new slider goes only up to 99 and would cut 512 down to that.
    VelocityTrackBar->setValue(512);
    // Ends left of the Start and Stop buttons, which lie over this box.
    VelocityTrackBar->setGeometry(110, 20, 380, 36);

    VelocityImage = new TGraphView(VelocityGroupBox);
    VelocityImage->setObjectName(QStringLiteral("VelocityImage"));
    VelocityImage->move(ChartPlace);
    // The members in braces are matched by position, so their order must stay that of the fields
    // they initialize.
    BuildGraphColumn(VelocityGroupBox, QStringLiteral("Velocity"), ScaleEntries(6),
                     {VelocityValuesGroupBox, RefVelocityLabel, VelocityLabel,
                      VelocityScaleGroupBox, RefVelocityScaleComboBox, VelocityScaleComboBox,
                      VelocityTimeScaleGroupBox, VelocityXScaleComboBox, VelocityGridCheckBox});

    // Start is created second and so covers Stop in their common place as long as both are
    // visible.
    VelocityStopBtn = NewButton(VelocityGroupBox, QStringLiteral("VelocityStopBtn"),
                                QStringLiteral("Stop"), StartStopPlace, StopIcon());
    VelocityStartBtn = NewButton(VelocityGroupBox, QStringLiteral("VelocityStartBtn"),
                                 QStringLiteral("Start"), StartStopPlace, StartIcon());
}

void TControlPageWidgets::BuildPositionView(QWidget* ControlTab) {
    using namespace layout;
    PositionGroupBox = NewGroupBox(ControlTab, QStringLiteral("PositionGroupBox"),
                                   QStringLiteral("Position Control Mode"), ViewPlace);
    MakeOpaque(PositionGroupBox);
    ControllerImage = new TPictureView(&DrawControllerDiagram, PositionGroupBox);
    ControllerImage->setObjectName(QStringLiteral("ControllerImage"));
    ControllerImage->setGeometry(DiagramPlace);

    QFont blockFont(QStringLiteral("Times New Roman"), 12);
    // Block buttons are placed in group box coordinates, while the diagram begins at (8, 16). This
    // button therefore covers the diagram from its own point (174, 34), and moving DiagramPlace
    // means moving G and H too.
    GBtn = NewButton(PositionGroupBox, QStringLiteral("GBtn"), QStringLiteral("G(s)"),
                     QRect(182, 50, 59, 45));
    GBtn->setFont(blockFont);
    HBtn = NewButton(PositionGroupBox, QStringLiteral("HBtn"), QStringLiteral("H(s)"),
                     QRect(273, 138, 58, 45));
    HBtn->setFont(blockFont);
    ResetPositionBtn = NewButton(PositionGroupBox, QStringLiteral("ResetPositionBtn"),
                                 QStringLiteral("Reset &Position"), QRect(16, 184, 97, 25));
    // Both captions have the mnemonic S, which serves as one key for the two as long as only one
    // of them shows.
    PositionStopBtn = NewButton(PositionGroupBox, QStringLiteral("PositionStopBtn"),
                                QStringLiteral("&Stop"), StartStopPlace, StopIcon());
    PositionStartBtn = NewButton(PositionGroupBox, QStringLiteral("PositionStartBtn"),
                                 QStringLiteral("&Start"), StartStopPlace, StartIcon());

    PositionImage = new TGraphView(PositionGroupBox);
    PositionImage->setObjectName(QStringLiteral("PositionImage"));
    PositionImage->move(ChartPlace);
    BuildGraphColumn(PositionGroupBox, QStringLiteral("Position"), ScaleEntries(12),
                     {PositionValuesGroupBox, RefPositionLabel, PositionLabel,
                      PositionScaleGroupBox, RefPositionScaleComboBox, PositionScaleComboBox,
                      PositionTimeScaleGroupBox, PositionXScaleComboBox, PositionGridCheckBox});
}

// In the free strip right of the stacked views, level with the charts.
void TControlPageWidgets::BuildStepFigures(QWidget* ControlTab) {
    using namespace layout;
    // QRect::right() is the last column inside, here 600, so the strip starts at 605 and leaves
    // four columns free.
    const int left = ViewPlace.right() + 5;
    const int width = 110;
    // Box and Label are references to the members, so the loop below fills the members themselves
    // although the table is const. The boxes are 128 high: the first ends at 352, six pixels above
    // the second.
    const struct {
        QGroupBox*& Box;
        QLabel*& Label;
        const char* Prefix;
        const char* Caption;
        int Top;
    } charts[] = {
        {VelocityStepGroupBox, VelocityStepLabel, "Velocity", "Velocity Step", 224},
        {PositionStepGroupBox, PositionStepLabel, "Position", "Position Step", 358},
    };
    for (const auto& chart : charts) {
        const QString prefix = QString::fromLatin1(chart.Prefix);
        chart.Box =
            NewGroupBox(ControlTab, prefix + QStringLiteral("StepGroupBox"),
                        QString::fromLatin1(chart.Caption), QRect(left, chart.Top, width, 128));
        chart.Label = NewLabel(chart.Box, QStringLiteral("No capture yet"), QPoint(6, GroupTop),
                               prefix + QStringLiteral("StepLabel"));
        // Leaves 6 pixels free at the left of the box, 4 at the right and 6 at the bottom.
        chart.Label->setFixedSize(width - 10, 128 - GroupTop - 6);
        chart.Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // "Rise: never reaches 90 %" is wider than the strip: it goes on on the next line.
        chart.Label->setWordWrap(true);
    }
}
