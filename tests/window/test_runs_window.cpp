// Runs in the window: the Runs window's table, baseline differences, overlay, cursors, exports
// and runs files over captures the test streams; and a recorded session of the simulated
// rover replayed into the window makes the same runs, with the same figures, as `--runs`
// finds in it without a window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/handlers/ReplayBar.h"
#include "app/widgets/RadioGroup.h"
#include "app/widgets/RunsChart.h"
#include "app/widgets/RunsTableModel.h"
#include "app/window/RunsWindow.h"
#include "recording/ReplayPort.h"
#include "sim/RoverHost.h"
#include "station/Headless.h"
#include "support/CapturedStderr.h"
#include "support/FileBytes.h"
#include "support/Pty.h"
#include "support/RoverLink.h"
#include "tuning/RunsCsv.h"
#include "tuning/RunsFile.h"

namespace {

using namespace std::chrono_literals;

// Splitting on CRLF and dropping empty parts keeps the last line's terminator from adding an empty
// row, so a file with only a header gives one entry. Callers that compare with the CSV writers'
// text must add the CRLF back. A file that can't be opened marks the test as failed but doesn't
// stop it.
QStringList CsvLines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The window in Position control streaming triggered captures, with its Runs window open.
struct RunsWindow : ::testing::Test {
    // The runs window and its parts are looked up by object name, after the action that opens the
    // window has been triggered. The pointers don't own anything: the widgets belong to the form's
    // object tree.
    RunsWindow() {
        Link.Receive(P(0x09, 'c', 3, 0));
        F.TriggerRadioGroup->SetItemIndex(0);  // Auto
        F.Rover.SetSynchronousMode(true);
        F.TuningRuns->trigger();
        Window = Link.Window.Form->findChild<TRunsWindow*>(QStringLiteral("RunsWindow"));
        Table = Window->findChild<QTableView*>(QStringLiteral("RunsTable"));
        Chart = Window->findChild<TRunsChart*>(QStringLiteral("RunsChart"));
    }
    // Index 11 is where b0 is read back: 192 before one capture and 256 before the next makes the
    // second run's label "b0 192 -> 256".
    void ReadBackB0(int16_t value) { Link.Receive(Packet::MakeValue(0x20, 11, value)); }
    // One capture of a step from -1000 to 1000 that the actual follows at `gain` times.
    void Capture(double gain) {
        // The loop ends as soon as the station's list grows, so each call adds one run. Its limit
        // of 800 sample pairs is two full periods of the square wave, which holds two rising steps
        // even if the call starts just after one.
        const size_t before = F.Station.Runs.Runs().size();
        for (int i = 0; i < 800 && F.Station.Runs.Runs().size() == before; ++i, ++Phase) {
            // The reference is -1000 for 200 samples and 1000 for the next 200. Phase is kept
            // between calls, so the wave runs on unbroken from one capture to the next and no
            // false step appears where they join.
            const int16_t reference = Phase % 400 < 200 ? -1000 : 1000;
            Link.Receive(Packet::MakeValue(0x11, 0, reference));
            // The actual follows without delay, so the gain alone sets the error: at 0.5 the
            // actual is 500 against a reference of 1000, an error of 500; at 0.75 the error is
            // 250, and at 1 it is zero.
            Link.Receive(Packet::MakeValue(0x11, 1, int16_t(reference * gain)));
        }
        // A fatal assertion in a helper leaves only the helper: the test that called Capture
        // carries on after a failure here.
        ASSERT_EQ(F.Station.Runs.Runs().size(), before + 1);
    }
    // Reads the displayed text at a row of the table's own model, so rows are counted in the
    // current sort order.
    QString Cell(int row, int column) const {
        return Table->model()->index(row, column).data().toString();
    }
    void Click(const char* button) {
        QTest::mouseClick(Window->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }
    QString File(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir Dir;
    // Members are initialised in the order of their declaration, so Link has to stand before the
    // two references taken from it.
    TRoverLink Link{true};
    TFormProbe& F = Link.Form();
    TScriptedDialogs& Dialogs = Link.Window.Dialogs;
    TRunsWindow* Window = nullptr;
    QTableView* Table = nullptr;
    TRunsChart* Chart = nullptr;
    int Phase = 0;
};

// Pixels within a small distance of `color` (the lines are drawn smoothed).
int PixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The differences of the three channels are added up and the comparison counts as 0 or
            // 1. A pixel off by 10, 10 and 9 totals 29 and counts; one off by 10 in each channel
            // totals 30 and doesn't.
            count += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                         std::abs(c.blue() - color.blue()) <
                     30;
        }
    }
    return count;
}

TEST_F(RunsWindow, TwoCapturesWithDifferentB0AreTwoRowsComparedOverlaidAndMeasured) {
    ASSERT_NE(Window, nullptr);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(Window->isWindow());
    ReadBackB0(192);
    Capture(1);
    // The new value has to be read back before the second capture, because a run's label names the
    // coefficients that changed since the run before it.
    ReadBackB0(256);
    Capture(0.5);
    ASSERT_EQ(Table->model()->rowCount(), 2);
    EXPECT_EQ(Cell(0, TRunsTableModel::LabelColumn), "first run");
    EXPECT_EQ(Cell(1, TRunsTableModel::LabelColumn), "b0 192 -> 256");
    EXPECT_EQ(Cell(0, TRunsTableModel::StepColumn), "2000");
    EXPECT_EQ(Cell(1, TRunsTableModel::ModeColumn), "Position");

    // Run 1 is the baseline: run 2 differs in b0, with both values.
    Table->setCurrentIndex(Table->model()->index(0, 0));
    Click("BaselineBtn");
    EXPECT_EQ(Cell(0, TRunsTableModel::BaselineColumn), "baseline");
    EXPECT_EQ(Cell(1, TRunsTableModel::BaselineColumn), "b0 192 -> 256");
    EXPECT_EQ(Table->model()->headerData(TRunsTableModel::BaselineColumn, Qt::Horizontal),
              "Against baseline #1");

    // The chart draws the selected runs, so both rows must be selected before the overlay is
    // grabbed.
    Table->selectAll();
    ASSERT_EQ(Chart->Runs().size(), 2u);
    const QImage overlay = Chart->grab().toImage();
    // The second run's reference, drawn later, covers most of the first run's traces.
    EXPECT_GT(PixelsOf(overlay, TRunsChart::RunColor(0)), 50) << "the first run's traces";
    EXPECT_GT(PixelsOf(overlay, TRunsChart::RunColor(1)), 200) << "the second run's traces";
    EXPECT_EQ(PixelsOf(Chart->grab().toImage(), TRunsChart::RunColor(2)), 0) << "no third";

    // Cursor A before the step, B after it: the step of each trace and its difference.
    Chart->SetCursor(0, -8);
    // 400 ms is well inside the 800 ms that the reference stays at 1000, so B reads the level
    // after the rise and not the next fall.
    Chart->SetCursor(1, 400);
    const QStringList readout = Window->findChild<QPlainTextEdit*>(QStringLiteral("CursorReadout"))
                                    ->toPlainText()
                                    .split('\n');
    // The second run's actual follows at half size, so it reads -500 and 500, a difference of 1000
    // where the reference has 2000. The time line gives 400 - (-8) = 408 ms.
    EXPECT_EQ(readout, (QStringList{"A: -8 ms, B: 400 ms, B - A: 408 ms",
                                    "#1 first run reference: A -1000, B 1000, B - A 2000",
                                    "#1 first run actual: A -1000, B 1000, B - A 2000",
                                    "#2 b0 192 -> 256 reference: A -1000, B 1000, B - A 2000",
                                    "#2 b0 192 -> 256 actual: A -500, B 500, B - A 1000"}));
    // Right moves cursor A one sample.
    Chart->setFocus();
    // Samples are 4 ms apart, so one key press takes cursor A from -8 to -4 ms.
    QTest::keyClick(Chart, Qt::Key_Right);
    EXPECT_EQ(Chart->Cursor(0), -4);
}

TEST_F(RunsWindow, TheTableSortsByAFigureAndAThirdCaptureKeepsTheSelection) {
    Capture(1);
    Capture(0.5);  // error 500: larger
    Table->sortByColumn(TRunsTableModel::ErrorColumn, Qt::DescendingOrder);
    EXPECT_EQ(Cell(0, TRunsTableModel::IdColumn), "2");
    // With the largest error on top, row 0 is run 2 (error 500) and row 1 is run 1 (error 0), so
    // this selects run 1.
    Table->selectRow(1);
    Capture(0.75);
    ASSERT_EQ(Chart->Runs().size(), 1u);
    // The third run's error of 250 sorts it between the other two, which moves run 1 from row 1 to
    // row 2. The chart must still hold run 1 and not the run now at its old row.
    EXPECT_EQ(Chart->Runs()[0].Id, 1);
    EXPECT_EQ(Cell(0, TRunsTableModel::IdColumn), "2");
    EXPECT_EQ(Cell(1, TRunsTableModel::IdColumn), "3");
}

// A capture goes in before the opened runs, so every opened run moves a row down: the
// selection followed the rows, not the runs.
TEST_F(RunsWindow, ASelectedOpenedRunStaysSelectedWhenACaptureComesBeforeIt) {
    Capture(1);
    // The run is copied, so the new label marks only the opened one and the captured run keeps its
    // own.
    TRun opened = F.Station.Runs.Runs().front();
    opened.Label = "last week";
    F.Station.Runs.AddOpened({opened}, "week.runs");
    Table->selectRow(1);
    ASSERT_EQ(Chart->Runs().size(), 1u);
    EXPECT_EQ(Chart->Runs()[0].Label, "last week");
    Capture(0.5);
    ASSERT_EQ(Chart->Runs().size(), 1u);
    EXPECT_EQ(Chart->Runs()[0].Label, "last week");
    ASSERT_EQ(Table->model()->rowCount(), 3);
    // The rows are now the first capture, the new capture and the opened run. Checking each of
    // them shows that the opened run is selected and also that no other row was added to the
    // selection.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Table->selectionModel()->isRowSelected(row, {}),
                  Cell(row, TRunsTableModel::LabelColumn) == "last week")
            << row;
    }
}

TEST_F(RunsWindow, TheOverlayZoomsPansAndResetsByMouseAndKeys) {
    Capture(1);
    Table->selectAll();
    const TRunsChart::TView whole = Chart->View();
    // The frame is 1000 ms long, so a tenth of it, 100 ms, lies before the step at 0 and 900 ms
    // after it.
    EXPECT_EQ(whole.FirstMs, -100);  // the step a tenth of the frame from its left edge
    EXPECT_EQ(whole.LastMs, 900);
    const QPoint centre = Chart->rect().center();
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
    QWheelEvent wheel(centre, Chart->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Chart, &wheel);
    EXPECT_LT(Chart->View().LastMs - Chart->View().FirstMs, 1000) << "the wheel zooms in";

    QTest::keyClick(Chart, Qt::Key_Home);
    EXPECT_EQ(Chart->View().FirstMs, whole.FirstMs);
    // A rubber band over the chart's left half zooms to it.
    QTest::mousePress(Chart, Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseMove(Chart, QPoint(centre.x(), centre.y()));
    QTest::mouseRelease(Chart, Qt::LeftButton, {}, QPoint(centre.x(), centre.y()));
    EXPECT_EQ(Chart->View().FirstMs, whole.FirstMs);
    // The band ends at the widget's centre, and the middle of -100 to 900 ms is 400. The limit of
    // 450 leaves room for the margins around the plot.
    EXPECT_LT(Chart->View().LastMs, 450);
    const double zoomedFirst = Chart->View().FirstMs;
    // Control makes the arrow pan the view; without it the same key moves cursor A.
    QTest::keyClick(Chart, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_GT(Chart->View().FirstMs, zoomedFirst) << "Ctrl+Right pans right";
    QTest::mouseDClick(Chart, Qt::LeftButton, {}, centre);
    EXPECT_EQ(Chart->View().LastMs, whole.LastMs) << "a double click resets";
}

TEST_F(RunsWindow, RunsFilesCsvAndPngRoundTripAndABadFileOpensNothing) {
    Capture(1);
    Capture(0.5);
    Dialogs.SaveAnswer = File("tries.runs");
    Click("SaveRunsBtn");
    // These pointers refer to runs inside the station's list, so they are used before the file is
    // opened and its runs are added to that list.
    std::vector<const TRun*> live;
    for (const TRun& run : F.Station.Runs.Runs()) {
        live.push_back(&run);
    }
    const QByteArray saved = FileBytes(File("tries.runs"));
    EXPECT_EQ(saved.toStdString(), RunsFileText(live));

    Dialogs.OpenAnswer = File("tries.runs");
    Click("OpenRunsBtn");
    ASSERT_EQ(Table->model()->rowCount(), 4);
    EXPECT_EQ(Cell(2, TRunsTableModel::SourceColumn), "tries.runs");
    // The opened runs follow the two captured ones in file order, so row 3 is the saved copy of
    // row 1 and must carry the same label.
    EXPECT_EQ(Cell(3, TRunsTableModel::LabelColumn), Cell(1, TRunsTableModel::LabelColumn));

    Table->selectAll();
    Dialogs.SaveAnswer = File("samples.csv");
    Click("ExportCsvBtn");
    // The list is gathered again because it now holds four runs, two captured and two opened, and
    // with all rows selected the export must cover them all.
    std::vector<const TRun*> all;
    for (const TRun& run : F.Station.Runs.Runs()) {
        all.push_back(&run);
    }
    EXPECT_EQ(FileBytes(File("samples.csv")).toStdString(), RunSamplesCsv(all));

    Dialogs.SaveAnswer = File("overlay.png");
    Click("ExportPngBtn");
    const QImage png(File("overlay.png"));
    // The image is saved in device pixels: an 800 by 400 chart on a display with ratio 2 gives
    // 1600 by 800.
    EXPECT_EQ(png.size(), Chart->size() * Chart->devicePixelRatio());

    // A truncated copy is refused with its line; the table keeps what it had.
    WriteFileBytes(File("cut.runs"), saved.left(saved.indexOf("samples 251")));
    Dialogs.OpenAnswer = File("cut.runs");
    Click("OpenRunsBtn");
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages[0].Text.contains("Line 32: The file ends inside a run."))
        << Dialogs.Messages[0].Text.toStdString();
    EXPECT_EQ(Table->model()->rowCount(), 4);
    // An endless file is read no further than a runs file can go.
    Dialogs.OpenAnswer = QStringLiteral("/dev/zero");
    // /dev/zero yields neither a line break nor an end, so only the limit on a line's length can
    // stop the reading.
    Click("OpenRunsBtn");
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_TRUE(Dialogs.Messages[1].Text.endsWith("Line 1: The line is longer than 4096 bytes."))
        << Dialogs.Messages[1].Text.toStdString();
    EXPECT_EQ(Table->model()->rowCount(), 4);
    EXPECT_EQ(Dialogs.SaveTitles, (QStringList{"Save Runs", "Export Samples", "Export Image"}));
}

// The tries of docs/simulator.md on the simulated rover in Position control: the defaults,
// no rate feedback (d0 = 256, d1 = 0), an integrator in Gd (b1 = -180, a1 = -256).
TEST(RunsOfTheSimulatedRover, ThreeTriesReadAsThreeRunsWithTheirFiguresAndChanges) {
    TRoverHostOptions host;
    host.Rover.MotorsOn = true;
    TRoverHost rover(host);
    std::string error;
    ASSERT_TRUE(rover.Start(&error)) << error;
    TFormOptions options;
    options.Ports = {QString::fromStdString(rover.PortName())};
    TWindowUnderTest window(options);
    TFormProbe& f = *window;
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 10s));
    f.FileReadAllCoefficients->trigger();
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Waits for the coefficient with the highest index to be confirmed. The labels checked
            // below give old and new values, so the values in the rover must be known before the
            // first capture.
            return f.Rover.InEffect(CoefficientCount - 1).Source == TCoefficientSource::Confirmed;
        },
        10s));
    f.TriggerRadioGroup->SetItemIndex(0);  // Auto
    const TRunList& runs = f.Station.Runs;
    // Waits for the list to grow past its size at the start, so runs from earlier tries don't
    // count. Stop is clicked even after a timeout, which leaves acquisition stopped before the
    // next upload.
    const auto capture = [&] {
        const size_t before = runs.Runs().size();
        QTest::mouseClick(f.AcquisitionStartBtn, Qt::LeftButton);
        const bool captured = WaitUntil([&] { return runs.Runs().size() > before; }, 10s);
        QTest::mouseClick(f.AcquisitionStopBtn, Qt::LeftButton);
        return captured;
    };
    // `last` is the index of the dialog's last coefficient, 5 for H and 2 for G; its confirmation
    // is taken as the end of the upload. An empty string from StoreCoefficients means that the
    // texts were accepted.
    const auto upload = [&](TCoefficientDialog dialog, const std::vector<std::string>& texts,
                            int last) {
        EXPECT_EQ(f.Rover.StoreCoefficients(dialog, texts), "");
        f.Rover.UploadCoefficients(dialog);
        return WaitUntil(
            [&] { return f.Rover.InEffect(last).Source == TCoefficientSource::Confirmed; }, 10s);
    };
    ASSERT_TRUE(capture());
    ASSERT_TRUE(upload(TCoefficientDialog::H, {"256", "0", "0"}, 5));
    ASSERT_TRUE(capture());
    // d0 and d1 go back to their defaults first, so that the third try differs from the first only
    // in Gd. Its label is made against the second try, and therefore lists these two changes as
    // well as b1 and a1.
    ASSERT_TRUE(upload(TCoefficientDialog::H, {"6400", "-6144", "0"}, 5));
    ASSERT_TRUE(upload(TCoefficientDialog::G, {"192", "-180", "-256"}, 2));
    ASSERT_TRUE(capture());

    // The Runs window is opened only now, after the three captures, so its rows must come from the
    // station's list and can't depend on the window being open at the time.
    f.TuningRuns->trigger();
    auto* table = window.Form->findChild<QTableView*>(QStringLiteral("RunsTable"));
    const auto cell = [&](int row, int column) {
        return table->model()->index(row, column).data().toString().toStdString();
    };
    ASSERT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(cell(0, TRunsTableModel::OvershootColumn), "0.0 %");
    EXPECT_NE(cell(0, TRunsTableModel::SettlingColumn), "not settled");
    EXPECT_EQ(cell(1, TRunsTableModel::LabelColumn), "d0 6400 -> 256, d1 -6144 -> 0");
    // Only changed values are listed: b0 was uploaded as 192 again and is left out.
    EXPECT_EQ(cell(2, TRunsTableModel::LabelColumn),
              "b1 0 -> -180, a1 0 -> -256, d0 256 -> 6400, d1 0 -> -6144");
    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        // The sort role gives the overshoot as a number, which can be compared with 10, where the
        // displayed text carries a percent sign.
        EXPECT_GT(table->model()
                      ->index(row, TRunsTableModel::OvershootColumn)
                      .data(TRunsTableModel::SortRole)
                      .toDouble(),
                  10);
        EXPECT_EQ(cell(row, TRunsTableModel::SettlingColumn), "not settled");
    }
    table->selectAll();
    EXPECT_EQ(window.Form->findChild<TRunsChart*>(QStringLiteral("RunsChart"))->Runs().size(), 3u);
}

TEST(RunsOfASession, TheReplayWithoutAWindowFindsTheStepsAndFiguresTheWindowCaptures) {
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("rover.session"));
    {
        // Position control, the motors on: the reference steps +-2000 once a second.
        TRoverHostOptions host;
        host.Rover.MotorsOn = true;
        TRoverHost rover(host);
        std::string error;
        ASSERT_TRUE(rover.Start(&error)) << error;
        // The live run's messages are caught within this block, so the later capture of stderr
        // holds only what the replay says.
        TCapturedStderr quiet;
        TRunOptions live;
        live.Ports = {QString::fromStdString(rover.PortName())};
        live.SessionFile = session;
        live.Seconds = 6;
        ASSERT_EQ(RunHeadless(live), 0);
    }

    TRunOptions replay;
    replay.ReplayFile = session;
    replay.RunsFile = dir.filePath(QStringLiteral("steps.csv"));
    TCapturedStderr said;
    ASSERT_EQ(RunHeadless(replay), 0);
    const QStringList rows = CsvLines(replay.RunsFile);
    // Rising steps come every two seconds; a busy machine greets the rover late.
    ASSERT_GE(rows.size(), 2) << "a header and a rising step at least";
    EXPECT_EQ(rows[0] + "\r\n", QString::fromStdString(RunFiguresCsvHeader()));
    // The header isn't a step: three rows must be reported as "2 steps".
    EXPECT_TRUE(said.Text().contains(QStringLiteral("%1 steps").arg(rows.size() - 1).toUtf8()))
        << said.Text().toStdString();
    // Starting at -1.9 makes the first bound 0, so the first step only has to come after the start
    // of the session. Later ones must be more than 1.9 s apart, which allows 0.1 s of jitter in
    // the two seconds.
    double lastStep = -1.9;
    for (const QString& row : rows.mid(1)) {
        // The reference rises from -2000 to 2000, a step of 4000. The commas on both sides make
        // the match cover whole fields.
        EXPECT_TRUE(row.contains(QStringLiteral(",Position,4000,"))) << row.toStdString();
        const double step = row.section(',', 0, 0).toDouble();
        EXPECT_GT(step, lastStep + 1.9) << "one rising step every two seconds";
        EXPECT_LT(step, 6);
        lastStep = step;
    }

    TFormOptions options;
    options.ReplayFile = session;
    options.Speed = 8;
    TWindowUnderTest window(options);
    TFormProbe& f = *window;
    f.TriggerRadioGroup->SetItemIndex(0);  // Auto
    ASSERT_TRUE(
        WaitUntil([&] { return f.StatusPanels[1]->text() == "Comms status: Replay ended"; }, 20s));
    const auto captured = [&f] {
        QStringList rows;
        for (const TRun& run : f.Station.Runs.Runs()) {
            // The line end is trimmed so that each row can be compared with those from CsvLines,
            // which have lost theirs.
            rows << QString::fromStdString(RunFiguresCsvRow(run)).trimmed();
        }
        return rows;
    };
    // The same steps, figures and times: a run of a replay carries the time of its session.
    EXPECT_EQ(captured(), rows.mid(1));
    ASSERT_FALSE(f.Station.Runs.Runs().empty());
    EXPECT_EQ(f.PositionStepLabel->text().toStdString(),
              StepResponseText(f.Station.Runs.Runs().back().Figures));
    f.TuningRuns->trigger();
    auto* table = window.Form->findChild<QTableView*>(QStringLiteral("RunsTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->model()
                    ->index(0, TRunsTableModel::TimeColumn)
                    .data()
                    .toString()
                    .endsWith(QStringLiteral(" in the session")));

    // A note typed on the last run.
    const int last = f.Station.Runs.Runs().back().Id;
    int row = 0;
    // The run's row is found by its Id, so the test doesn't rely on the table's order. The
    // assertion inside ends the test when the rows run out, where the loop would otherwise go on
    // without end.
    while (table->model()->index(row, TRunsTableModel::IdColumn).data().toInt() != last) {
        ASSERT_LT(++row, table->model()->rowCount());
    }
    table->window()->activateWindow();
    // The editor is found below as the application's focus widget, and there is one only while a
    // window of the application is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(table->window()));
    table->setFocus();
    const QModelIndex noteCell = table->model()->index(row, TRunsTableModel::NoteColumn);
    // The note column may lie outside the visible part. It is scrolled into view first, since the
    // clicks go to the centre of the cell's rectangle, which is in viewport coordinates.
    table->scrollTo(noteCell);
    const QPoint at = table->visualRect(noteCell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) != nullptr; },
        20s))
        << "a double click on the note opens its editor";
    QTest::keyClicks(editor, QStringLiteral("too slow"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The note is read from the station's run and not from the table, which shows that the edit
    // reached the run itself.
    ASSERT_TRUE(WaitUntil([&] { return f.Station.Runs.Runs().back().Note == "too slow"; }, 20s));

    // Back to the start and on to the end in two moves, the second read in large batches: the
    // runs are those of a straight play (a move back used to keep the runs of before it, and
    // capture them again after them), and the note is back on its run (it was lost).
    auto& played = *static_cast<TReplayPort*>(f.ComPort);
    f.Replay->SeekTo(std::chrono::microseconds(0));
    ASSERT_TRUE(WaitUntil(
        [&] {
            // All three conditions are needed before looking at the list: the player has finished
            // its move, the rover has been detected again, and no bytes are left to read.
            return !played.Player().IsCatchingUp() && f.Supervisor.RoverDetected() &&
                   !played.HasBytesWaiting();
        },
        20s));
    EXPECT_TRUE(f.Station.Runs.Runs().empty());
    EXPECT_EQ(f.PositionStepLabel->text(), "No capture yet");
    // An hour is far beyond the six recorded seconds, so this moves to the end of the session.
    f.Replay->SeekTo(std::chrono::hours(1));
    ASSERT_TRUE(
        WaitUntil([&] { return f.StatusPanels[1]->text() == "Comms status: Replay ended"; }, 20s));
    EXPECT_EQ(captured(), rows.mid(1));
    // Numbering and labels start afresh with the emptied list: the first run is 1 again and has no
    // run before it to be compared with.
    EXPECT_EQ(f.Station.Runs.Runs().front().Id, 1);
    EXPECT_EQ(f.Station.Runs.Runs().front().Label, "first run");
    // The list was seen empty after the move back, so the note must have been kept apart from it
    // and put on the run captured again.
    EXPECT_EQ(f.Station.Runs.Runs().back().Note, "too slow");
}

TEST(RunsOfASession, ASessionWithoutAStepWritesTheHeaderOnlyAndSaysSo) {
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("still.session"));
    {
        QFile file(session);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Position control; the reference stands still.
        file.write(
            "# dorvik session 1\n"
            "0.100000 rx 09 63 03 00 69\n"
            "0.200000 rx 11 00 10 00 01\n"
            "0.200000 rx 11 01 10 00 00\n");
    }
    TRunOptions replay;
    replay.ReplayFile = session;
    replay.RunsFile = dir.filePath(QStringLiteral("steps.csv"));
    TCapturedStderr said;
    // A session without a step is still a success: the exit code is 0, and the message on stderr
    // tells the user why the table is empty.
    ASSERT_EQ(RunHeadless(replay), 0);
    // Joining the lines and adding the final CRLF rebuilds the file's text, so any row after the
    // header would make the comparison fail.
    EXPECT_EQ(CsvLines(replay.RunsFile).join("\r\n") + "\r\n",
              QString::fromStdString(RunFiguresCsvHeader()));
    EXPECT_TRUE(said.Text().contains("no reference step")) << said.Text().toStdString();
}

}  // namespace
