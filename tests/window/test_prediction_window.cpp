// Predictions in the window: beside the G and H dialogs as the operator types, the Tuning
// menu's profile and model, and the Model view.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/widgets/RunsChart.h"
#include "app/widgets/RunsTableModel.h"
#include "app/window/ModelWindow.h"
#include "app/window/RunsWindow.h"
#include "sim/RoverHost.h"
#include "support/Pty.h"
#include "support/SimulatedRuns.h"
#include "support/WindowFixture.h"
#include "tuning/MotorModelFile.h"
#include "tuning/PredictedFigures.h"
#include "tuning/RunFit.h"
#include "tuning/StepPredictor.h"

namespace {

// The folder macro has to expand to a string literal, because it is joined to the file name by
// literal concatenation at compile time.
const QString Profile = QStringLiteral(DORVIK_PROFILES_DIR "/simulated-rover.profile");

// Parses the same file whose path the tests hand to the window in `ProfileFile`, so a predictor
// built in a test works from the same arithmetic as the window's own.
TRoverProfile ShippedProfile() {
    QFile file(Profile);
    file.open(QIODevice::ReadOnly);
    return *ReadRoverProfile(file.readAll().toStdString()).Profile;
}

// A label that is missing gives "(no NAME)" instead of a null dereference, so the comparison in
// the test fails and names the label it wanted.
QString LabelText(TWindowUnderTest& w, const char* name) {
    auto* label = w.Form->findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QStringLiteral("(no %1)").arg(name);
}

// The text goes in as key events, so the edit reacts as it does to an operator. The old text is
// selected and deleted first, since typed characters would otherwise be added to it. "384" passes
// through "3" and "38" on the way.
void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The expected texts come from a second predictor, built in the test from the same profile and
// model. The window gets its model through a file, so equal texts also show that the file carries
// what a prediction needs.
TEST(PredictionWindow, TheDialogsPredictTheTypedSetOnceAModelIsOpened) {
    QTemporaryDir dir;
    const TMotorFit fit = FitMotorModel(
        ShippedProfile(), SimulatedRuns({9000, 0.08, 0.03, 0.045}, SimulatedDefaults, 2));
    ASSERT_TRUE(fit.Model) << fit.Refusal;
    const QString model = dir.filePath("motor.model");
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(MotorModelText(*fit.Model)));
    // QFile buffers what is written, so it is closed here before the window opens the same path by
    // name further down.
    file.close();

    // The simulated rover reads back its defaults.
    TRoverHost rover;
    std::string error;
    ASSERT_TRUE(rover.Start(&error)) << error;
    TFormOptions options;
    options.ProfileFile = Profile;
    options.Ports = {QString::fromStdString(rover.PortName())};
    TWindowUnderTest w(options);
    TFormProbe& f = *w;
    // The H dialog fills its edits with values read from the rover, so the link has to be up
    // before the button is clicked.
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }));
    QTest::mouseClick(f.HBtn, Qt::LeftButton);
    auto* hLabel = w.Form->findChild<QLabel*>(QStringLiteral("HPredictionLabel"));
    ASSERT_NE(hLabel, nullptr);
    EXPECT_FALSE(hLabel->isHidden());
    // The profile is already loaded, so the label names the next thing that is missing, the model.
    EXPECT_EQ(hLabel->text(), "Predicted:\nno model yet");
    // This wait does more than check d0: a prediction in the G dialog also needs the H values, and
    // without them its label says that H has not been read.
    ASSERT_TRUE(WaitUntil([&] { return f.d0Edit->text() == "6400"; }));
    QTest::mouseClick(f.HCancelBtn, Qt::LeftButton);
    EXPECT_TRUE(hLabel->isHidden()) << "hidden with its dialog";

    // The scripted dialog hands out this path when the menu action asks for a file, so it has to
    // be set before the trigger.
    w.Dialogs.OpenAnswer = model;
    w.Form->findChild<QAction*>(QStringLiteral("TuningOpenModel"))->trigger();
    ASSERT_TRUE(w.Dialogs.Messages.empty()) << w.Dialogs.Messages[0].Text.toStdString();

    QTest::mouseClick(f.GBtn, Qt::LeftButton);
    // Typing starts after the rover's own value has arrived, so that a late read-back cannot land
    // on top of the typed text.
    ASSERT_TRUE(WaitUntil([&] { return f.b0Edit->text() == "192"; }));
    TStepPredictor predictor;
    predictor.SetProfile(ShippedProfile());
    predictor.SetFit({fit.Model, ""});
    // 384 and 96 are double and half the 192 read back. The other five coefficients stay as the
    // rover gave them, among them the d0 of 6400 seen in the H dialog.
    for (const auto& [typed, set] :
         {std::pair{"384", TLoopCoefficients{384, 0, 0, 6400, -6144, 0}},
          std::pair{"96", TLoopCoefficients{96, 0, 0, 6400, -6144, 0}}}) {
        Retype(f.b0Edit, QString::fromLatin1(typed));
        EXPECT_EQ(LabelText(w, "GPredictionLabel").toStdString(),
                  "Predicted:\n" + predictor.Text(set))
            << typed;
    }
    EXPECT_TRUE(LabelText(w, "GPredictionLabel").startsWith("Predicted:\nStep: 4000\nRise: "));
    Retype(f.b0Edit, "abc");
    EXPECT_EQ(LabelText(w, "GPredictionLabel"), "Predicted:\nb0 is not a coefficient");

    w.Form->findChild<QAction*>(QStringLiteral("TuningModel"))->trigger();
    auto* view = w.Form->findChild<TModelWindow*>(QStringLiteral("ModelWindow"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // The expected summary is made from a model that has been through the text form as well, so
    // any rounding in the file affects both sides alike.
    EXPECT_EQ(LabelText(w, "ModelParametersLabel").toStdString(),
              FittedModelSummary(*ReadMotorModel(MotorModelText(*fit.Model)).Model));
    auto* runs = view->findChild<QListWidget*>(QStringLiteral("ModelRunsList"));
    // The window was given the model file and not the runs, so these two entries, one for each
    // simulated run, were read from the file.
    ASSERT_EQ(runs->count(), 2);
    EXPECT_EQ(runs->item(0)->text(), "step 1");
}

TEST(PredictionWindow, AModelGivenAtTheStartIsUsedOnceTheOtherDialogsValuesAreKnown) {
    QTemporaryDir dir;
    TFittedModel model;
    // The parameters are filled in by hand because no predicted figure is checked here, just which
    // reason the label gives.
    model.Motor = {29.3, 0.15, 0, 15, 10};
    model.Step = {-2000, 2000, 25, 226};
    TFormOptions options;
    options.ProfileFile = Profile;
    options.ModelFile = dir.filePath("motor.model");
    QFile file(options.ModelFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(MotorModelText(model)));
    file.close();
    // The model file is complete and closed before the window is built with its path.
    TWindowUnderTest w(options);
    QTest::mouseClick((*w).GBtn, Qt::LeftButton);
    // Without a rover the H values G works with are not known.
    EXPECT_EQ(LabelText(w, "GPredictionLabel"), "Predicted:\nH not read from the rover yet");
    EXPECT_TRUE(w.Dialogs.Messages.empty());
}

TEST(PredictionWindow, TheModelIsFittedToTheRunsWindowsRunsAndShownInTheModelView) {
    TFormOptions options;
    options.ProfileFile = Profile;
    TWindowUnderTest w(options);
    QAction* fitRuns = w.Form->findChild<QAction*>(QStringLiteral("TuningFitRuns"));
    ASSERT_NE(fitRuns, nullptr);
    // The first fit is tried with no runs at all, to get the refusal that the second fit must
    // clear.
    fitRuns->trigger();
    EXPECT_EQ(LabelText(w, "ModelRefusalLabel"),
              "no run in Position control with read-back coefficients");

    std::vector<TRun> runs;
    for (const TFitRun& fit : SimulatedRuns({9000, 0.08, 0.03, 0.045}, SimulatedDefaults, 2)) {
        runs.push_back(RunOf(fit));
    }
    (*w).Station.Runs.AddOpened(runs, "tries.runs");
    (*w).TuningRuns->trigger();
    auto* runsWindow = w.Form->findChild<TRunsWindow*>(QStringLiteral("RunsWindow"));
    ASSERT_NE(runsWindow, nullptr);
    auto* table = runsWindow->findChild<QTableView*>(QStringLiteral("RunsTable"));
    const auto predictedText = [&](int row) {
        return table->model()
            ->index(row, TRunsTableModel::PredictedColumn)
            .data()
            .toString()
            .toStdString();
    };
    // Read before the second fit, so the figures checked below can only come from that fit.
    EXPECT_EQ(predictedText(0), "") << "nothing is predicted before a model is fitted";

    fitRuns->trigger();
    auto* view = w.Form->findChild<TModelWindow*>(QStringLiteral("ModelWindow"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(LabelText(w, "ModelRefusalLabel"), "");
    // The text is pinned up to the decimal point: 17.0 and 17.9 both pass, 16.9 does not.
    EXPECT_TRUE(LabelText(w, "ModelParametersLabel").startsWith("Gain: 17."))
        << LabelText(w, "ModelParametersLabel").toStdString();
    EXPECT_EQ(view->findChild<QListWidget*>(QStringLiteral("ModelRunsList"))->count(), 2);

    // The Runs window draws each selected run's predicted trace beside the measured one, and
    // gives each row its predicted figures with measured minus predicted.
    table->selectAll();
    auto* chart = runsWindow->findChild<TRunsChart*>(QStringLiteral("RunsChart"));
    ASSERT_EQ(chart->Predictions().size(), 2u);
    TStepPredictor predictor;
    predictor.SetProfile(ShippedProfile());
    // Fitted to the runs after their conversion by `RunOf`, as the window's fit is, and not to the
    // simulated originals, so anything the conversion changes is in both fits.
    predictor.SetFit(FitMotorModel(ShippedProfile(),
                                   std::vector<TFitRun>{FitRunOf(runs[0]), FitRunOf(runs[1])}));
    for (size_t i = 0; i < 2; ++i) {
        // Index i has to mean the same run in the chart's runs, in its predictions and in the
        // table's rows.
        const TRun& run = chart->Runs()[i];
        EXPECT_EQ(chart->Predictions()[i], predictor.PredictedRun(run)) << i;
        EXPECT_EQ(chart->Predictions()[i].size(), size_t(CaptureLength)) << i;
        const std::optional<TStepPrediction> prediction = predictor.PredictRun(run);
        ASSERT_TRUE(prediction) << i;
        EXPECT_EQ(predictedText(int(i)), PredictedFiguresText(run.Figures, prediction->Figures))
            << i;
        // Two empty texts would also compare equal above; the prefix rules that out.
        EXPECT_TRUE(predictedText(int(i)).starts_with("rise ")) << predictedText(int(i));
    }
}

// Profile, model and rover are all absent here, and the label names the profile first.
TEST(PredictionWindow, WithoutAProfileTheDialogsSayWhyNothingIsPredicted) {
    TWindowUnderTest w;
    QTest::mouseClick((*w).GBtn, Qt::LeftButton);
    EXPECT_EQ(LabelText(w, "GPredictionLabel"), "Predicted:\nno profile of the rover's arithmetic");
}

}  // namespace
