// The Comms page: the receiver's three stacked diagrams with their dialogs, the channel values,
// the scale lists and the chart.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/diagrams/Diagrams.h"
#include "app/diagrams/PictureView.h"
#include "app/widgets/GraphView.h"
#include "app/window/CommsPageWidgets.h"
#include "app/window/GraphColumn.h"
#include "app/window/Layout.h"

namespace {

// The three diagram views all take this place within the receiver box and cover one another
// exactly, so the stacking order decides which is seen. It ends at row 224, where the values box
// begins.
const QRect DiagramViewPlace(2, 12, 597, 212);
// Counted from the diagram view's corner, not the receiver box's; shared by the two views that
// have a Return button.
const QRect ReturnPlace(512, 176, 75, layout::ButtonHeight);

// A borderless view holding one receiver picture at (6, 4).
QFrame* NewDiagramView(QWidget* parent, const QString& name, QWidget*& image,
                       const QString& imageName, TPictureView::TDraw draw) {
    // The picture is handed back through `image`, the view as the result. The picture is the
    // view's first child, so buttons added to the view later lie over it.
    auto* view = new QFrame(parent);
    view->setObjectName(name);
    view->setGeometry(DiagramViewPlace);
    // Views lie on top of one another, so each must hide what is beneath it.
    layout::MakeOpaque(view);
    image = new TPictureView(std::move(draw), view);
    image->setObjectName(imageName);
    image->setGeometry(6, 4, 585, 201);
    return view;
}

}  // namespace

// Builds the page inside `CommsTab` and fills in the members. The order matters twice: later
// siblings lie over earlier ones, and each box in the left column is placed from the bottom of the
// one above, which must have its final height by then.
void TCommsPageWidgets::Build(QWidget* CommsTab) {
    using namespace layout;
    ReceiverGroupBox = NewGroupBox(CommsTab, QStringLiteral("ReceiverGroupBox"),
                                   QStringLiteral("Receiver"), QRect(0, 0, 601, 497));
    CommsImage = new TGraphView(ReceiverGroupBox);
    CommsImage->setObjectName(QStringLiteral("CommsImage"));
    CommsImage->move(92, 230);

    ReceiverPanel = NewDiagramView(ReceiverGroupBox, QStringLiteral("ReceiverPanel"), ReceiverImage,
                                   QStringLiteral("ReceiverImage"), &DrawReceiverDiagram);
    // Button places count from the view's corner, while the picture itself starts at (6, 4).
    PLLBtn = NewButton(ReceiverPanel, QStringLiteral("PLLBtn"), QStringLiteral("&PLL"),
                       QRect(110, 124, 69, 77));
    PSBtn = NewButton(ReceiverPanel, QStringLiteral("PSBtn"), QStringLiteral("Phase &Shifter"),
                      QRect(278, 123, 70, 79));
    DemodBtn = NewButton(ReceiverPanel, QStringLiteral("DemodBtn"), QStringLiteral("&Demodulator"),
                         QRect(359, 9, 102, 76));

    PLLPanel = NewDiagramView(ReceiverGroupBox, QStringLiteral("PLLPanel"), PLLImage,
                              QStringLiteral("PLLImage"), &DrawPLLDiagram);
    QFont blockFont(QStringLiteral("Times New Roman"), 12);
    PBtn =
        NewButton(PLLPanel, QStringLiteral("PBtn"), QStringLiteral("P(s)"), QRect(190, 55, 60, 46));
    PBtn->setFont(blockFont);
    LBtn =
        NewButton(PLLPanel, QStringLiteral("LBtn"), QStringLiteral("L(s)"), QRect(318, 55, 60, 46));
    LBtn->setFont(blockFont);
    PLLRetBtn =
        NewButton(PLLPanel, QStringLiteral("PLLRetBtn"), QStringLiteral("&Return"), ReturnPlace);

    DemodPanel = NewDiagramView(ReceiverGroupBox, QStringLiteral("DemodPanel"), Image5,
                                QStringLiteral("Image5"), &DrawDemodulatorDiagram);
    R1Btn = NewButton(DemodPanel, QStringLiteral("R1Btn"), QStringLiteral("R1(s)"),
                      QRect(360, 14, 55, 48));
    R2Btn = NewButton(DemodPanel, QStringLiteral("R2Btn"), QStringLiteral("R2(s)"),
                      QRect(360, 92, 55, 48));
    DemodRtbBtn = NewButton(DemodPanel, QStringLiteral("DemodRtbBtn"), QStringLiteral("&Return"),
                            ReturnPlace);
    // Of siblings in one place the last made is on top, which would be the demodulator; this puts
    // the receiver in front at the start.
    ReceiverPanel->raise();

    // The values of the two channels: channel 1 green, channel 2 red.
    CommsValuesGroupBox =
        NewGroupBox(ReceiverGroupBox, QStringLiteral("CommsValuesGroupBox"),
                    QStringLiteral("Current Values"), QRect(8, 224, GraphColumnWidth, 0));
    // Rows are as high as the bold value font, less 3 pixels, so the box grows with the font.
    const int valueHeight = QFontMetrics(BoldFont(12)).height() - 3;
    int y = GroupTop - 1;
    // Label is a reference to the member, so assigning to it in the loop sets the member itself,
    // even though the entry is const.
    const struct {
        const char* Caption;
        const char* Name;
        QLabel*& Label;
        QColor Colour;
    } values[] = {{"f1:", "Commsf1Label", Commsf1Label, QColor(0x00, 0x80, 0x00)},
                  {"A1:", "CommsA1Label", CommsA1Label, QColor(0x00, 0x80, 0x00)},
                  {"f2:", "Commsf2Label", Commsf2Label, QColor(0xFF, 0x00, 0x00)},
                  {"A2:", "CommsA2Label", CommsA2Label, QColor(0xFF, 0x00, 0x00)}};
    for (const auto& value : values) {
        // Centred on the height of the value beside it, then one pixel lower.
        QLabel* caption = NewLabel(CommsValuesGroupBox, QLatin1String(value.Caption),
                                   QPoint(8, y + (valueHeight - LabelHeight()) / 2 + 1));
        // Ends 6 pixels short of the column's right edge, so the four values line up.
        value.Label =
            NewValueLabel(CommsValuesGroupBox, QLatin1String(value.Name),
                          QRect(GraphColumnWidth - 6 - 39, y, 39, valueHeight), value.Colour);
        // Ties the caption to its value, so that a screen reader can name the number.
        caption->setBuddy(value.Label);
        y += valueHeight;
    }
    // The box was made with no height, as that is known only after its rows are placed. The Y
    // scale box below starts from this bottom edge.
    CommsValuesGroupBox->resize(GraphColumnWidth, y + 3);

    // Each scale doubles the one before, from 4 to 8192; both channels choose from the same list.
    const QStringList scales{
        QStringLiteral("4"),    QStringLiteral("8"),    QStringLiteral("16"),
        QStringLiteral("32"),   QStringLiteral("64"),   QStringLiteral("128"),
        QStringLiteral("256"),  QStringLiteral("512"),  QStringLiteral("1024"),
        QStringLiteral("2048"), QStringLiteral("4096"), QStringLiteral("8192")};
    // bottom() is the last row inside the box above, so adding 2 leaves one pixel between them.
    CommsScaleGroupBox = NewGroupBox(
        ReceiverGroupBox, QStringLiteral("CommsScaleGroupBox"), QStringLiteral("Y Scale"),
        QRect(8, CommsValuesGroupBox->geometry().bottom() + 2, GraphColumnWidth, 0));
    y = GroupTop;
    Comms1ScaleComboBox = NewScaleRow(CommsScaleGroupBox, QStringLiteral("Comms1 Scale"),
                                      QStringLiteral("Comms1ScaleComboBox"), scales, y);
    // y carries on from the first row to the second; this pixel parts them.
    y += 1;
    Comms2ScaleComboBox = NewScaleRow(CommsScaleGroupBox, QStringLiteral("Comms2 Scale"),
                                      QStringLiteral("Comms2ScaleComboBox"), scales, y);
    // Set before the time scale box is made, which reads this box's bottom edge.
    CommsScaleGroupBox->resize(GraphColumnWidth, y + 4);

    CommsTimeScaleGroupBox =
        NewTimeScaleBox(ReceiverGroupBox, QStringLiteral("CommsTimeScaleGroupBox"),
                        QStringLiteral("CommsXScaleComboBox"),
                        {QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.4")},
                        CommsXScaleComboBox, CommsScaleGroupBox->geometry().bottom() + 2);
    // The two check boxes have fixed places, unlike the boxes above, so the column must end above
    // row 456 whatever the font.
    CommsGridCheckBox = NewCheckBox(ReceiverGroupBox, QStringLiteral("CommsGridCheckBox"),
                                    QStringLiteral("Grid On"), QPoint(16, 456), true);
    CommsGraphCheckBox = NewCheckBox(ReceiverGroupBox, QStringLiteral("CommsGraphCheckBox"),
                                     QStringLiteral("Graph On"), QPoint(16, 472), false);
}
