// The replay bar's controls, in a tool bar below the pages.

#include "app/window/ReplayBarWidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>
#include <utility>

#include "app/widgets/MarkerSlider.h"

namespace {

// Only the choices offered in the list; since the box is editable, a typed speed need not be one
// of them.
constexpr double Speeds[] = {0.1, 0.25, 0.5, 1, 2, 4, 10, 20};

// The button takes no keyboard focus, so a click on it doesn't draw Space or the arrow keys away
// from the replay. Its width is capped at the text plus 18 pixels, measured for the text given
// here; a longer text set later would not fit.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMaximumWidth(button->fontMetrics().horizontalAdvance(text) + 18);
    return button;
}

}  // namespace

// Writes at most three significant digits without trailing zeros: 0.25 gives "0.25x", 2 gives
// "2x", and 1.2345 gives "1.23x", so the text can be coarser than the speed itself.
QString ReplaySpeedText(double speed) {
    return QString::number(speed, 'g', 3) + QLatin1Char('x');
}

// Expects a window that already has its final size without the bar, because the last step adds the
// bar's height to it. A second call would add another bar and grow the window again.
void TReplayBarWidgets::Build(QMainWindow& window) {
    Bar = new QToolBar(QStringLiteral("Replay"), &window);
    Bar->setObjectName(QStringLiteral("ReplayBar"));
    Bar->setMovable(false);
    Bar->setFloatable(false);
    // The main window's context menu lists the toggle actions of its tool bars; hiding this one
    // keeps the user from switching the bar off there.
    Bar->toggleViewAction()->setVisible(false);
    auto* strip = new QWidget(Bar);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    PlayBtn = NewButton(strip, "ReplayPlayBtn", QStringLiteral("Pause"),
                        QStringLiteral("Play or pause the replay (Space)"));
    // Equals the maximum NewButton set for the same word, so the width is fixed and the row
    // doesn't shift when the button gets a shorter text.
    PlayBtn->setMinimumWidth(PlayBtn->fontMetrics().horizontalAdvance(QStringLiteral("Pause")) +
                             18);
    StepBackBtn = NewButton(strip, "ReplayStepBackBtn", QStringLiteral("<"),
                            QStringLiteral("Back one sample (Left; Shift+Left: a second)"));
    StepForwardBtn = NewButton(strip, "ReplayStepForwardBtn", QStringLiteral(">"),
                               QStringLiteral("On one sample (Right; Shift+Right: a second)"));
    SpeedBox = new QComboBox(strip);
    SpeedBox->setObjectName(QStringLiteral("ReplaySpeedBox"));
    SpeedBox->setEditable(true);
    // A typed speed is not added to the list, which keeps only the entries of Speeds.
    SpeedBox->setInsertPolicy(QComboBox::NoInsert);
    SpeedBox->setToolTip(QStringLiteral("Replay speed, 0.1x to 20x: choose or type"));
    for (const double speed : Speeds) {
        // The number travels as the item's data, so a chosen entry can be read without parsing its
        // text.
        SpeedBox->addItem(ReplaySpeedText(speed), speed);
    }
    SpeedBox->setMaximumWidth(70);
    TimeSlider = new TMarkerSlider(strip);
    TimeSlider->setObjectName(QStringLiteral("ReplayTimeSlider"));
    TimeSlider->setFocusPolicy(Qt::NoFocus);
    // 10 units a second times 10: a page step is 100 units, or ten seconds of the replay.
    TimeSlider->setPageStep(10 * SliderUnitsPerSecond);
    TimeSlider->setMinimumWidth(200);
    TimeEdit = new QLineEdit(strip);
    TimeEdit->setObjectName(QStringLiteral("ReplayTimeEdit"));
    TimeEdit->setToolTip(QStringLiteral("The replay's time in seconds: type one and Enter"));
    TimeEdit->setMaximumWidth(76);
    TimeEdit->setAlignment(Qt::AlignRight);
    LengthLabel = new QLabel(strip);
    LengthLabel->setObjectName(QStringLiteral("ReplayLengthLabel"));
    PreviousMarkerBtn = NewButton(strip, "ReplayPreviousMarkerBtn", QStringLiteral("|<"),
                                  QStringLiteral("The marker before"));
    NextMarkerBtn = NewButton(strip, "ReplayNextMarkerBtn", QStringLiteral(">|"),
                              QStringLiteral("The next marker"));
    MarkerList = new QComboBox(strip);
    MarkerList->setObjectName(QStringLiteral("ReplayMarkerList"));
    MarkerList->setToolTip(QStringLiteral("The session's markers: choose one to go there"));
    MarkerList->setMinimumWidth(110);
    MarkerList->setMaximumWidth(150);
    ExportPngBtn = NewButton(strip, "ReplayExportPngBtn", QStringLiteral("PNG"),
                             QStringLiteral("Save the page shown as a PNG picture"));
    ExportCsvBtn = NewButton(strip, "ReplayExportCsvBtn", QStringLiteral("CSV"),
                             QStringLiteral("Save the telemetry the charts show as CSV"));
    // The row is filled from left to right in two loops, with the slider between them because it
    // alone gets a stretch and so takes the width the others leave.
    for (QWidget* control :
         std::initializer_list<QWidget*>{PlayBtn, StepBackBtn, StepForwardBtn, SpeedBox}) {
        row->addWidget(control);
    }
    row->addWidget(TimeSlider, 1);
    // Accessibility tools would know the bar's arrows by their signs ("<", "|<") and the slider
    // and the time box by nothing: each gets its name (the lists' names serve where the
    // platform takes a list's name from the program rather than from its value).
    const std::pair<QWidget*, QString> names[] = {
        {StepBackBtn, QStringLiteral("Step back")},
        {StepForwardBtn, QStringLiteral("Step forward")},
        {SpeedBox, QStringLiteral("Replay speed")},
        {SpeedBox->lineEdit(), QStringLiteral("Replay speed")},
        {TimeSlider, QStringLiteral("Replay time")},
        {TimeEdit, QStringLiteral("Replay time (s)")},
        {PreviousMarkerBtn, QStringLiteral("Previous marker")},
        {NextMarkerBtn, QStringLiteral("Next marker")},
        {MarkerList, QStringLiteral("Markers")},
    };
    // The speed box's inner line edit is in the table too; it exists only because
    // setEditable(true) was called above, and lineEdit() would be null without that.
    for (const auto& [control, name] : names) {
        control->setAccessibleName(name);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{TimeEdit, LengthLabel, PreviousMarkerBtn, NextMarkerBtn,
                                         MarkerList, ExportPngBtn, ExportCsvBtn}) {
        row->addWidget(control);
    }
    // Done after the row is complete, since the size hint read below depends on the controls in
    // the strip.
    Bar->addWidget(strip);
    window.addToolBar(Qt::BottomToolBarArea, Bar);
    // The window keeps its layout and grows by the bar.
    window.setFixedSize(window.width(), window.height() + Bar->sizeHint().height());
}
