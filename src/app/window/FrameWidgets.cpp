// The window frame: fonts, menu, docked regions, title strip, status bar and timer. The
// contents of the regions are built by the other *Widgets.cpp files.

#include <QAction>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <cmath>

#include "app/diagrams/Icons.h"
#include "app/widgets/DblClickLabel.h"
#include "app/widgets/TitleLabel.h"
#include "app/window/FrameWidgets.h"
#include "app/window/Layout.h"

namespace {

// Every size here is in pixels. ClientHeight counts the status bar but not the menu: of the 632,
// 613 go to the regions and 19 to the bar. The regions and status panels are placed by arithmetic
// on these values, with no layout to absorb a change, so altering one moves everything computed
// from it.
constexpr int ClientWidth = 841;
constexpr int ClientHeight = 632;
constexpr int StatusBarHeight = 19;
constexpr int TitleHeight = 41;
constexpr int InfoWidth = 116;

// The window's fonts are the classic Windows ones; where they are missing, the metric-
// compatible Liberation faces take their place so that every row keeps its size.
void SubstituteFonts() {
    // Qt keeps this table for the whole application and consults it only when a requested family
    // is not installed, so where the Windows fonts exist these calls change nothing.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

}  // namespace

// Creates the frame from the outside in: fonts, menu, a client area of fixed size, then the
// regions inside it at fixed places. BuildTitle needs TitlePanel, so it is called from here just
// after that panel exists. The pages are left empty, and the window's own size stays open until
// FitWindow.
void TFrameWidgets::Build(QMainWindow* window) {
    using namespace layout;
    // Must come before the first font is used: WindowFont() below and the title's metrics should
    // already measure the substituted faces.
    SubstituteFonts();
    window->setObjectName(QStringLiteral("DorvikInterfaceForm"));
    window->setWindowTitle(QStringLiteral("Dorvik Interface V1.4"));
    window->setWindowIcon(QIcon(ProgramPixmap()));
    // Set before any child is made; children without a font of their own inherit it from the
    // window.
    window->setFont(WindowFont());

    MainMenu = window->menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MenuFile = MainMenu->addMenu(QStringLiteral("&File"));
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    // Recordings and publishing, then coefficient sets, each group under a separator.
    const struct {
        // The address of the member that receives the action, so that one loop can fill all these
        // fields. A new entry needs a field in the header and a row here, and the row's place is
        // its place in the menu.
        QAction** Action;
        const char* Text;
        const char* Name;
        bool GroupEnd;
    } items[] = {
        {&FileRecordSession, "Record &Session...", "FileRecordSession", false},
        {&FileStopRecording, "Stop &Recording", "FileStopRecording", false},
        {&FileMark, "&Mark...", "FileMark", false},
        {&FileRecordTelemetry, "Record &Telemetry...", "FileRecordTelemetry", false},
        {&FileStopTelemetry, "Stop Recording Te&lemetry", "FileStopTelemetry", false},
        {&FilePublishTelemetry, "&Publish Telemetry...", "FilePublishTelemetry", false},
        {&FileStopPublishing, "Stop Pu&blishing", "FileStopPublishing", true},
        {&FileSaveCoefficients, "Sa&ve Coefficients...", "FileSaveCoefficients", false},
        {&FileLoadCoefficients, "L&oad Coefficients...", "FileLoadCoefficients", false},
        {&FileReadAllCoefficients, "Read &All Coefficients", "FileReadAllCoefficients", false},
        {&FileRestoreRoverValues, "Restore Rover &Values", "FileRestoreRoverValues", false},
    };
    // Each pass creates the action, which the menu then owns, and stores it through the row's
    // pointer. The members stay null until this has run.
    for (const auto& item : items) {
        *item.Action = MenuFile->addAction(QString::fromLatin1(item.Text));
        (*item.Action)->setObjectName(QString::fromLatin1(item.Name));
        // Only the row of FileStopPublishing sets this, which puts the line between the telemetry
        // entries and the coefficient entries.
        if (item.GroupEnd) {
            MenuFile->addSeparator();
        }
    }
    // The shortcut belongs to the action, so it works throughout the window without the menu being
    // opened, as long as the action is enabled.
    FileMark->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    // Sets Exit apart from the coefficient group; the last row of the table therefore leaves
    // GroupEnd false, or two separators would be asked for in a row.
    MenuFile->addSeparator();
    FileExit = MenuFile->addAction(QStringLiteral("E&xit"));
    FileExit->setObjectName(QStringLiteral("FileExit"));
    MenuPort = MainMenu->addMenu(QStringLiteral("&Port"));
    MenuPort->setObjectName(QStringLiteral("MenuPort"));
    MenuTuning = MainMenu->addMenu(QStringLiteral("&Tuning"));
    MenuTuning->setObjectName(QStringLiteral("MenuTuning"));
    TuningRuns = MenuTuning->addAction(QStringLiteral("&Runs..."));
    TuningRuns->setObjectName(QStringLiteral("TuningRuns"));
    TuningRuns->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    TuningRunExperiment = MenuTuning->addAction(QStringLiteral("Run &Experiment..."));
    TuningRunExperiment->setObjectName(QStringLiteral("TuningRunExperiment"));
    TuningGuardUploads = MenuTuning->addAction(QStringLiteral("&Guard Uploads"));
    TuningGuardUploads->setObjectName(QStringLiteral("TuningGuardUploads"));
    // A checkable action starts unchecked, so the guard's entry is off until the user or other
    // code checks it.
    TuningGuardUploads->setCheckable(true);
    Help = MainMenu->addMenu(QStringLiteral("&Help"));
    Help->setObjectName(QStringLiteral("Help"));
    HelpAbout = Help->addAction(QStringLiteral("&About..."));
    HelpAbout->setObjectName(QStringLiteral("HelpAbout"));

    // 632 - 19 = 613: the status bar is a sibling of the central widget, not part of it, so its
    // height is taken off here.
    const int regionsHeight = ClientHeight - StatusBarHeight;
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("ClientArea"));
    // The main window would otherwise stretch its central widget, while the children below keep
    // the fixed places they are given.
    client->setFixedSize(ClientWidth, regionsHeight);
    window->setCentralWidget(client);

    MenuBevel = new QFrame(client);
    MenuBevel->setObjectName(QStringLiteral("MenuBevel"));
    MenuBevel->setFrameShape(QFrame::HLine);
    MenuBevel->setFrameShadow(QFrame::Sunken);
    MenuBevel->setGeometry(0, 0, ClientWidth, 2);

    TitlePanel = new QWidget(client);
    TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
    TitlePanel->setGeometry(0, 2, ClientWidth, TitleHeight);
    BuildTitle();

    // The bevel's 2 pixels plus the title's 41 make 43, which leaves 613 - 43 = 570 for the left
    // panel and the pages.
    const int regionsTop = 2 + TitleHeight;
    InfoPanel = new QWidget(client);
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    InfoPanel->setGeometry(0, regionsTop, InfoWidth, regionsHeight - regionsTop);

    PageControl = new QTabWidget(client);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Takes what the left panel leaves: x from 116, 841 - 116 = 725 wide, down to the status bar.
    PageControl->setGeometry(InfoWidth, regionsTop, ClientWidth - InfoWidth,
                             regionsHeight - regionsTop);
    // The pages are created without a parent because addTab hands them to the tab widget, which
    // owns them from then on. The order of the addTab calls fixes the indexes: Control 0, Comms 1,
    // Packets 2.
    ControlTab = new QWidget;
    ControlTab->setObjectName(QStringLiteral("ControlTab"));
    PageControl->addTab(ControlTab, QStringLiteral("Control"));
    CommsTab = new QWidget;
    CommsTab->setObjectName(QStringLiteral("CommsTab"));
    PageControl->addTab(CommsTab, QStringLiteral("Comms"));
    PacketsTab = new QWidget;
    PacketsTab->setObjectName(QStringLiteral("PacketsTab"));
    PageControl->addTab(PacketsTab, QStringLiteral("Packets"));
    // The link shows the pages once it runs.
    PageControl->setCurrentIndex(0);
    // An explicit hide outlasts showing the window: the pages stay invisible until show() is
    // called on PageControl itself.
    PageControl->hide();

    BuildStatusBar(window);
}

// Needs Build first, since MainMenu is null before it. The menu bar's height depends on font and
// style, so it is asked for rather than assumed; with a hint of 21 the window becomes 841 by 653.
void TFrameWidgets::FitWindow(QMainWindow* window) const {
    window->setFixedSize(ClientWidth, MainMenu->sizeHint().height() + ClientHeight);
}

// Places two labels over each other, so both must use the same font and the same top and height; a
// change to one has to be made to the other.
void TFrameWidgets::BuildTitle() {
    QFont titleFont(QStringLiteral("MS Sans Serif"));
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    // Measured in fractions of a pixel and rounded only where a geometry is set, so that rounding
    // errors don't add up.
    const QFontMetricsF metrics(titleFont);
    const QString letter = QStringLiteral("o");

    // The title's three spaces are drawn as wide as the "o" that lies over them, so that the
    // two labels set the name as the font sets "Dorvik".
    RoverName = new TTitleLabel(QStringLiteral("D   rvik: Detecting"), letter, TitlePanel);
    RoverName->setObjectName(QStringLiteral("RoverName"));
    RoverName->setFont(titleFont);
    // 841 - 80 = 761. The name starts at 16 and is 761 - 16 - 8 = 737 wide, ending at 753, 8
    // pixels short of the time panel.
    const int timePanelLeft = ClientWidth - 80;
    RoverName->setGeometry(16, 6, timePanelLeft - 16 - 8, std::ceil(metrics.height()));

    // Created after RoverName under the same parent, so it lies on top and receives the mouse
    // there.
    SpecialLabel = new TDblClickLabel(letter, TitlePanel);
    SpecialLabel->setObjectName(QStringLiteral("SpecialLabel"));
    SpecialLabel->setFont(titleFont);
    // Starts where the "D" ends: the name's left edge of 16 plus the advance of that letter. If
    // that is 17.3, the label goes to 33. Width and height are rounded up so that the letter is
    // not cut off.
    SpecialLabel->setGeometry(std::lround(16 + metrics.horizontalAdvance(QStringLiteral("D"))), 6,
                              std::ceil(metrics.horizontalAdvance(letter)),
                              std::ceil(metrics.height()));

    TimePanel = new QWidget(TitlePanel);
    TimePanel->setObjectName(QStringLiteral("TimePanel"));
    TimePanel->setGeometry(timePanelLeft, 0, 80, TitleHeight);
}

// The panels are children placed by hand, not added with addWidget, so QStatusBar neither arranges
// nor resizes them. Their places hold because the bar's height and the window's width are fixed.
void TFrameWidgets::BuildStatusBar(QMainWindow* window) {
    StatusBar = new QStatusBar(window);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(StatusBarHeight);
    window->setStatusBar(StatusBar);

    const int widths[3] = {110, 240, 150};
    const QString texts[3] = {QStringLiteral("Comms port: Auto"),
                              QStringLiteral("Comms status: Detecting..."),
                              QStringLiteral("Packet mode: ---")};
    // Running left edge: the panels start at 0, 110 and 350, and after the loop it is 500, which
    // the tuning panel below relies on.
    int left = 0;
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(texts[i], StatusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panel->setGeometry(left, 0, widths[i], StatusBarHeight);
        StatusPanels[i] = panel;
        left += widths[i];
    }

    // The rest of the bar: what the guard did, how an experiment goes.
    TuningPanel = new QLabel(StatusBar);
    TuningPanel->setObjectName(QStringLiteral("TuningPanel"));
    TuningPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    TuningPanel->setIndent(2);
    // Starts at 500 and takes the remaining 841 - 500 = 341 pixels, so widening a panel above
    // narrows this one.
    TuningPanel->setGeometry(left, 0, ClientWidth - left, StatusBarHeight);

    // Over the right end of panel 1: (288, 615) in the client area, which is (288, 2) here.
    DetectingProgressBar = new QProgressBar(StatusBar);
    DetectingProgressBar->setObjectName(QStringLiteral("DetectingProgressBar"));
    DetectingProgressBar->setRange(0, 250);
    DetectingProgressBar->setValue(0);
    DetectingProgressBar->setTextVisible(false);
    // Spans x 288 to 348 inside panel 1, which runs from 110 to 350, and y 2 to 18 within the
    // bar's 19, leaving the panel's sunken edge visible.
    DetectingProgressBar->setGeometry(288, 615 - (ClientHeight - StatusBarHeight), 60, 16);
    // Keeps the bar above panel 1 whatever order the siblings are created in.
    DetectingProgressBar->raise();
}
