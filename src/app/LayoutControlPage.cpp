// The Control page: the empty view, the velocity view and the position view, stacked at
// (0, 0) with the position view in front.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/CoefficientPanel.h"
#include "app/DorvikInterfaceForm.h"
#include "app/LayoutGraphColumn.h"
#include "app/LayoutHelpers.h"
#include "app/diagrams/DiagramKit.h"
#include "app/diagrams/Diagrams.h"
#include "app/diagrams/Icons.h"
#include "graph/GraphView.h"

namespace {

// All three views fill this same rectangle, so whichever is in front covers the others completely.
const QRect ViewPlace(0, 0, 601, 497);
const QRect DiagramPlace(8, 16, 585, 201);
// The 501 by 256 chart ends at x 593, in line with the diagram's right edge, and starts 13 pixels
// below the diagram.
const QPoint ChartPlace(92, 230);
const QRect StartStopPlace(512, 184, 75, layout::ButtonHeight);

QStringList ScaleEntries(int count) {
    QStringList entries;
    for (int i = 0; i < count; ++i) {
        // Doubles from 4: a count of 6 gives 4 to 128, and 12 gives 4 to 8192. The shift stays
        // within an int up to a count of 29.
        entries << QString::number(4 << i);
    }
    return entries;
}

}  // namespace

void TDorvikInterfaceForm::BuildControlPage() {
    // Qt stacks later siblings over earlier ones, so the order of creation here decides which view
    // is in front: this empty panel lies at the bottom, then velocity, then position.
    DefaultPanel = new QFrame(ControlTab);
    DefaultPanel->setObjectName(QStringLiteral("DefaultPanel"));
    DefaultPanel->setGeometry(ViewPlace);
    layout::MakeOpaque(DefaultPanel);
    BuildVelocityView();
    BuildPositionView();
}

void TDorvikInterfaceForm::BuildVelocityView() {
    using namespace layout;
    VelocityGroupBox = NewGroupBox(ControlTab, QStringLiteral("VelocityGroupBox"),
                                   QStringLiteral("Velocity Mode"), ViewPlace);
    MakeOpaque(VelocityGroupBox);
    Image3 = new TPictureView(&DrawRoverDiagram, VelocityGroupBox);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(DiagramPlace);

    // Covers the lowest 65 rows of the diagram, 152 to 216, and shares its left and right edges.
    // It must be created after Image3 to lie over it, and be opaque to hide what is drawn there.
    ManualVelocityGroupBox = NewGroupBox(VelocityGroupBox, QStringLiteral("ManualVelocityGroupBox"),
                                         QStringLiteral("Manual Velocity"), QRect(8, 152, 585, 65));
    MakeOpaque(ManualVelocityGroupBox);
    QLabel* widthCaption =
        NewLabel(ManualVelocityGroupBox, QStringLiteral("PWM Width:"), QPoint(12, 30));
    // Placed from the caption's real right edge, so the number does not run into the caption when
    // the font is wider.
    PWMLabel =
        NewLabel(ManualVelocityGroupBox, QStringLiteral("512"),
                 QPoint(widthCaption->geometry().right() + 6, 30), QStringLiteral("PWMLabel"));
    // The width does not follow the initial text, as the three digits of 512 can grow to the four
    // of 1024.
    PWMLabel->setFixedWidth(30);
    VelocityTrackBar = new QSlider(Qt::Horizontal, ManualVelocityGroupBox);
    VelocityTrackBar->setObjectName(QStringLiteral("VelocityTrackBar"));
    // The range has its middle at 512, and a page step or tick of 128 divides it into eight equal
    // parts.
    VelocityTrackBar->setRange(0, 1024);
    VelocityTrackBar->setPageStep(128);
    VelocityTrackBar->setSingleStep(1);
    VelocityTrackBar->setTickInterval(128);
    VelocityTrackBar->setTickPosition(QSlider::TicksBelow);
    // The same 512 is the first text of PWMLabel and the starting value of PulseWidth; change all
    // three together.
    VelocityTrackBar->setValue(512);
    // Ends left of the Start and Stop buttons, which lie over this box.
    VelocityTrackBar->setGeometry(110, 20, 380, 36);

    // Only moved, never resized: TGraphView fixes its own size to that of its picture.
    VelocityImage = new TGraphView(VelocityGroupBox);
    VelocityImage->setObjectName(QStringLiteral("VelocityImage"));
    VelocityImage->move(ChartPlace);
    // The controls in braces are matched by position. Swapping two of the same type, such as
    // RefVelocityLabel and VelocityLabel, would still compile but exchange their roles.
    BuildGraphColumn(VelocityGroupBox, QStringLiteral("Velocity"), ScaleEntries(6),
                     {VelocityValuesGroupBox, RefVelocityLabel, VelocityLabel,
                      VelocityScaleGroupBox, RefVelocityScaleComboBox, VelocityScaleComboBox,
                      VelocityTimeScaleGroupBox, VelocityXScaleComboBox, VelocityGridCheckBox});

    // Both buttons occupy one place, so Start, created last, covers Stop until it is hidden or
    // lowered. They also have to come after ManualVelocityGroupBox, whose area they lie in, or
    // that opaque box would cover them.
    VelocityStopBtn = NewButton(VelocityGroupBox, QStringLiteral("VelocityStopBtn"),
                                QStringLiteral("Stop"), StartStopPlace, StopIcon());
    VelocityStartBtn = NewButton(VelocityGroupBox, QStringLiteral("VelocityStartBtn"),
                                 QStringLiteral("Start"), StartStopPlace, StartIcon());
}

void TDorvikInterfaceForm::BuildPositionView() {
    using namespace layout;
    PositionGroupBox = NewGroupBox(ControlTab, QStringLiteral("PositionGroupBox"),
                                   QStringLiteral("Position Control Mode"), ViewPlace);
    MakeOpaque(PositionGroupBox);
    // TPictureView is given the function that draws the diagram; the buttons on the diagram are
    // separate siblings created after it, so that they stay visible and clickable.
    ControllerImage = new TPictureView(&DrawControllerDiagram, PositionGroupBox);
    ControllerImage->setObjectName(QStringLiteral("ControllerImage"));
    ControllerImage->setGeometry(DiagramPlace);

    QFont blockFont(QStringLiteral("Times New Roman"), 12);
    // Coordinates are those of the group box, not of the picture: x 182 is 174 within the diagram,
    // which starts at 8. If DiagramPlace or the drawing moves, the G(s) and H(s) buttons must move
    // with it.
    GBtn = NewButton(PositionGroupBox, QStringLiteral("GBtn"), QStringLiteral("G(s)"),
                     QRect(182, 50, 59, 45));
    GBtn->setFont(blockFont);
    HBtn = NewButton(PositionGroupBox, QStringLiteral("HBtn"), QStringLiteral("H(s)"),
                     QRect(273, 138, 58, 45));
    HBtn->setFont(blockFont);
    ResetPositionBtn = NewButton(PositionGroupBox, QStringLiteral("ResetPositionBtn"),
                                 QStringLiteral("Reset &Position"), QRect(16, 184, 97, 25));
    // Start again covers Stop. Here both captions also claim Alt+S, which is unambiguous only
    // while one of the two is hidden.
    PositionStopBtn = NewButton(PositionGroupBox, QStringLiteral("PositionStopBtn"),
                                QStringLiteral("&Stop"), StartStopPlace, StopIcon());
    PositionStartBtn = NewButton(PositionGroupBox, QStringLiteral("PositionStartBtn"),
                                 QStringLiteral("&Start"), StartStopPlace, StartIcon());

    PositionImage = new TGraphView(PositionGroupBox);
    PositionImage->setObjectName(QStringLiteral("PositionImage"));
    PositionImage->move(ChartPlace);
    // Twelve scale entries, up to 8192, where the velocity view has six.
    BuildGraphColumn(PositionGroupBox, QStringLiteral("Position"), ScaleEntries(12),
                     {PositionValuesGroupBox, RefPositionLabel, PositionLabel,
                      PositionScaleGroupBox, RefPositionScaleComboBox, PositionScaleComboBox,
                      PositionTimeScaleGroupBox, PositionXScaleComboBox, PositionGridCheckBox});

    // The coefficient dialogs come last, over the diagram and its buttons; H over G.
    GPanel = NewCoefficientPanel(PositionGroupBox,
                                 {QStringLiteral("GPanel"),
                                  QRect(144, 16, 185, 201),
                                  QStringLiteral("G_d(z) = \\frac{b_0 + b_1z^{-1}}{1 + a_1z^{-1}}"),
                                  {{QStringLiteral("b_0"), QStringLiteral("b0Edit"), &b0Edit},
                                   {QStringLiteral("b_1"), QStringLiteral("b1Edit"), &b1Edit},
                                   {QStringLiteral("a_1"), QStringLiteral("a1Edit"), &a1Edit}},
                                  129,
                                  QStringLiteral("G"),
                                  &GOkBtn,
                                  &GCancelBtn});
    // GPanel spans x 144 to 328 and this panel 248 to 432, so they overlap in 81 columns when both
    // are open, and this one, created later, stays whole. Both end left of the Start and Stop
    // buttons at 512, leaving those within reach.
    HPanel = NewCoefficientPanel(PositionGroupBox,
                                 {QStringLiteral("HPanel"),
                                  QRect(248, 16, 185, 201),
                                  QStringLiteral("H_d(z) = \\frac{d_0 + d_1z^{-1}}{1 + c_1z^{-1}}"),
                                  {{QStringLiteral("d_0"), QStringLiteral("d0Edit"), &d0Edit},
                                   {QStringLiteral("d_1"), QStringLiteral("d1Edit"), &d1Edit},
                                   {QStringLiteral("c_1"), QStringLiteral("c1Edit"), &c1Edit}},
                                  129,
                                  QStringLiteral("H"),
                                  &HOkBtn,
                                  &HCancelBtn});
}
