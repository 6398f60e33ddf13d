// Experiments and the guard in the window, against the simulated rover: Tuning > Run
// Experiment... ranks the trials with the best marked and says what the guard did; Cancel
// restores the rover's set; a bad file names its line and sends nothing; Guard Uploads undoes a
// runaway upload made by hand.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/window/ExperimentWindow.h"
#include "sim/RoverHost.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"
#include "tuning/RunList.h"

namespace {

using namespace std::chrono_literals;

// Each test starts with a connected rover: the constructor starts the simulated one, names its
// port as the only one to search, and waits until the window has detected it. The checks here are
// EXPECTs, because an ASSERT returns from its function and cannot be used in a constructor, so a
// failed start still runs the test body. The member order matters: members go in reverse, so the
// window is destroyed before the rover it talks to.
struct ExperimentInTheWindow : ::testing::Test {
    ExperimentInTheWindow() {
        std::string error;
        EXPECT_TRUE(Rover.Start(&error)) << error;
        TFormOptions options;
        options.Ports = {QString::fromStdString(Rover.PortName())};
        Window = std::make_unique<TWindowUnderTest>(options);
        EXPECT_TRUE(WaitUntil([this] { return F().Supervisor.RoverDetected(); }, 20s));
    }
    TFormProbe& F() { return **Window; }
    // The file object closes as it leaves scope, so the text is flushed to disk before the caller
    // passes the path on.
    QString Write(const char* name, const char* text) {
        const QString path = Dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Looked up by object name on each call, and null when the form has no such child. Ended() and
    // Cell() use the result directly, so they need the window to exist.
    TExperimentWindow* Experiment() {
        return F().Form.findChild<TExperimentWindow*>(QStringLiteral("ExperimentWindow"));
    }
    // The Cancel button stands for the running state. Waiting on this right after trigger() relies
    // on the button being enabled by the time trigger() returns; otherwise the wait would be over
    // at once.
    bool Ended() { return !Experiment()->ExperimentCancelBtn->isEnabled(); }
    // A cell without an item reads as an empty string, so a missing result fails a comparison
    // instead of dereferencing null.
    QString Cell(int row, int column) {
        const QTableWidgetItem* item = Experiment()->ExperimentResultsTable->item(row, column);
        return item != nullptr ? item->text() : QString();
    }

    QTemporaryDir Dir;
    TRoverHost Rover;
    std::unique_ptr<TWindowUnderTest> Window;
};

TEST_F(ExperimentInTheWindow, TrialsAreRankedByTheirCostTheBestMarkedAndTheGuardsTripTold) {
    // The answer has to be in place before the trigger, since the file dialog is asked for inside
    // it. The values give trials 1, 2 and 3 in file order, while the ranking below is 3, 1, 2, so
    // a table left in file order fails.
    Window->Dialogs.OpenAnswer =
        Write("sweep.txt", "mode = position\ncost = settling\nb0 = 64, -192, 192\n");
    F().TuningRunExperiment->trigger();
    EXPECT_EQ(Window->Dialogs.OpenTitles, QStringList{QStringLiteral("Run Experiment")});
    TExperimentWindow* experiment = Experiment();
    ASSERT_NE(experiment, nullptr);
    EXPECT_TRUE(experiment->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 30s));

    QTableWidget* table = experiment->ExperimentResultsTable;
    // An ASSERT, because the font check below dereferences an item of the first row.
    ASSERT_EQ(table->rowCount(), 3);
    // b0 = 192 settles sooner than b0 = 64; the runaway has no figures and comes last.
    EXPECT_EQ(Cell(0, 0), QStringLiteral("3 (best)"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("b0=192"));
    EXPECT_TRUE(table->item(0, 1)->font().bold());
    EXPECT_EQ(Cell(1, 1), QStringLiteral("b0=64"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("b0=-192"));
    EXPECT_TRUE(Cell(2, 8).startsWith(QStringLiteral("Guard: position left its band")))
        << Cell(2, 8).toStdString();
    // The trial stopped by the guard counts as done too, so the bar reaches 3 and not 2.
    EXPECT_EQ(experiment->ExperimentProgressBar->value(), 3);
    EXPECT_EQ(experiment->ExperimentEndLabel->text(),
              QStringLiteral("keeping the previous set; restored and read back OK"));
    EXPECT_EQ(F().TuningPanel->text(),
              QStringLiteral("Experiment: keeping the previous set; restored and read back OK"));
    EXPECT_EQ(F().b0Edit->text(), QStringLiteral("192"));  // the rover's read-back
    // The trials that captured their step are runs of the Runs window, the best one noted.
    const std::deque<TRun>& runs = F().Station.Runs.Runs();
    // Trial 2 left no run, yet the labels keep the trial numbers, so trial 3 is at index 1.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Label, "trial 1 b0=64");
    EXPECT_EQ(runs[1].Label, "trial 3 b0=192");
    EXPECT_EQ(runs[1].Note, "best of the experiment by settling");
    EXPECT_FALSE(F().PWMCheckBox->isChecked());
    EXPECT_TRUE(Window->Dialogs.Messages.empty());
}

TEST_F(ExperimentInTheWindow, CancelMidTrialStopsTheMotorsAndRestoresTheRoversSet) {
    // Neither value is the rover's own 192, so the entry tells a trial's set from the restored
    // one. The cost line is left out, which the file format allows.
    Window->Dialogs.OpenAnswer = Write("sweep.txt", "mode = position\nb0 = 320, 256\n");
    F().TuningRunExperiment->trigger();
    // The motors' box marks the moment a trial is really driving, so the click falls in the middle
    // of it.
    ASSERT_TRUE(WaitUntil([&] { return F().PWMCheckBox->isChecked(); }, 20s));
    EXPECT_EQ(F().b0Edit->text(), QStringLiteral("320"));
    QTest::mouseClick(Experiment()->ExperimentCancelBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 20s));
    EXPECT_EQ(Experiment()->ExperimentEndLabel->text(),
              QStringLiteral("cancelled; keeping the previous set; restored and read back OK"));
    EXPECT_EQ(Cell(0, 8), QStringLiteral("cancelled"));
    EXPECT_EQ(F().b0Edit->text(), QStringLiteral("192"));
    // Waited for rather than checked at once: the box follows what the rover reports, which may
    // come after the experiment's end is shown.
    ASSERT_TRUE(WaitUntil([&] { return !F().PWMCheckBox->isChecked(); }, 5s));
}

TEST_F(ExperimentInTheWindow, ABadFileNamesItsLineAndRunsNothing) {
    Window->Dialogs.OpenAnswer = Write("bad.txt", "mode = position\nb0 = 1, 2\nb0 = 3\n");
    F().TuningRunExperiment->trigger();
    ASSERT_EQ(Window->Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Window->Dialogs.Messages[0].Title, QStringLiteral("Error"));
    EXPECT_EQ(Window->Dialogs.Messages[0].Text,
              QStringLiteral("bad.txt: Line 3: The b0 was already given on line 2."));
    EXPECT_FALSE(Experiment()->isVisible());
}

TEST_F(ExperimentInTheWindow, GuardUploadsUndoesARunawaySetTypedByHand) {
    // The rover's state after the greeting is all in (the packet mode comes last).
    ASSERT_TRUE(WaitUntil([&] {
        return F().StatusPanels[2]->text() == QStringLiteral("Packet mode: Asynchronous");
    }));
    // The set held at this moment is the one restored later, so the guard goes on before the
    // runaway value is typed.
    F().TuningGuardUploads->setChecked(true);
    EXPECT_EQ(F().TuningPanel->text(),
              QStringLiteral("Guard: watching every upload (it sees the motion while an "
                             "acquisition runs)"));
    // The guard sees motion only while an acquisition runs, so without this click the runaway
    // would go unnoticed.
    F().AcquisitionStartBtn->click();
    QTest::mouseClick(F().GBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return F().b0Edit->text() == QStringLiteral("192"); }, 5s));
    // -192 typed as its low 16 bits: the entry reads -192 once the rover has read it back.
    F().b0Edit->setText(QStringLiteral("65344"));
    QTest::mouseClick(F().GOkBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return F().b0Edit->text() == QStringLiteral("-192"); }, 5s));
    QTest::mouseClick(F().PositionStartBtn, Qt::LeftButton);
    // The closing words are awaited first, so the checks after it look at the final message and
    // not at one shown on the way.
    ASSERT_TRUE(WaitUntil(
        [&] { return F().TuningPanel->text().endsWith(QStringLiteral("(read back OK)")); }, 10s))
        << F().TuningPanel->text().toStdString();
    EXPECT_TRUE(
        F().TuningPanel->text().startsWith(QStringLiteral("Guard: position left its band ")))
        << F().TuningPanel->text().toStdString();
    EXPECT_TRUE(F().TuningPanel->text().contains(
        QStringLiteral("restored the set read when the guard was switched on")));
    EXPECT_EQ(F().b0Edit->text(), QStringLiteral("192"));
    ASSERT_TRUE(WaitUntil([&] { return !F().PWMCheckBox->isChecked(); }, 5s));
}

}  // namespace
