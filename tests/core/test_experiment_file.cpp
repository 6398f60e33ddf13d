// Experiment files: what a good file gives (settings, lists, ranges, the grid, a start set), and
// every fault refused with its line named before anything could be sent.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "rover/CoefficientSet.h"
#include "tuning/ExperimentFile.h"

namespace {
// Spelled out here instead of being taken from the code under test, so a change of wording fails
// the tests. The cases put "Line n: " in front.
const std::string B0Message =
    "The b0 coefficient has either:\n- an incorrect format, or\n- is too large.";
const std::string PhaseMessage =
    "The phi coefficient has either:\n- an incorrect format, or\n- is out of range (-180 to +180).";

// GoogleTest builds a new fixture for each test, so each one gets its own folder holding one
// complete set file and one that stops after b0.
struct ExperimentFiles : ::testing::Test {
    ExperimentFiles() {
        TCoefficientValues tuned{};
        // The filler has to pass the checks made when a set is loaded: r10 and r20 may not be zero
        // and phi must lie within -180 to 180. With 0 in place of 7, tuned.coeffs would be
        // refused.
        tuned.fill(7);
        Tuned = tuned;
        Write("tuned.coeffs", CoefficientSetText(tuned));
        Write("broken.coeffs", "b0 = 1\n");
    }
    void Write(const char* name, const std::string& text) {
        QFile file(Dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes are written without text conversion, so CR LF stays as it is. The file is
        // flushed and closed when the function returns, so a read that follows sees the whole
        // text.
        file.write(text.data(), qint64(text.size()));
    }
    // The second argument is the folder in which a "set" line's file name is looked up.
    TExperimentRead Read(const std::string& text) const { return ReadExperiment(text, Dir.path()); }

    QTemporaryDir Dir;
    TCoefficientValues Tuned{};
};

TEST_F(ExperimentFiles, AGoodFileGivesItsSettingsAndTheGridFirstNameSlowest) {
    const TExperimentRead read = Read(
        "# b0 against d0\r\n"
        "mode = velocity\r\n"
        "steps = 3      # three steps\r\n"
        "cost = overshoot\r\n"
        "keep = best\r\n"
        "set = tuned.coeffs\r\n"
        "\r\n"
        "b0 = 128, 192,256\r\n"
        "d0 = 3200..4000 step 800\r\n");
    // This must be an ASSERT: a refused file leaves Experiment empty, and the next line
    // dereferences it.
    ASSERT_EQ(read.Error, "");
    const TExperiment& e = *read.Experiment;
    EXPECT_EQ(e.Mode, TExperimentMode::Velocity);
    EXPECT_EQ(e.Steps, 3);
    EXPECT_EQ(e.Cost, TExperimentCost::Overshoot);
    EXPECT_EQ(e.Keep, TExperimentKeep::Best);
    EXPECT_EQ(e.StartSet, Tuned);
    // Three values of b0 times two of d0, since 3200..4000 step 800 gives 3200 and 4000.
    ASSERT_EQ(e.TrialCount(), 6);
    const std::vector<std::string> labels = {"b0=128 d0=3200", "b0=128 d0=4000", "b0=192 d0=3200",
                                             "b0=192 d0=4000", "b0=256 d0=3200", "b0=256 d0=4000"};
    for (int trial = 0; trial < 6; ++trial) {
        EXPECT_EQ(e.TrialLabel(trial), labels[size_t(trial)]);
    }
    TCoefficientValues expected = Tuned;
    expected[0] = 192;
    expected[3] = 4000;
    // Trials count from 0 and the last name changes fastest: 3 = 1 * 2 + 1 picks the second b0,
    // 192, and the second d0, 4000. They go to places 0 and 3 of the set, and the other
    // coefficients stay as in the set passed in.
    EXPECT_EQ(e.TrialSet(3, Tuned), expected);
}

TEST_F(ExperimentFiles, OnlyTheModeIsNeededAndTheRestHasItsDefaults) {
    const TExperimentRead read = Read("mode = position");
    ASSERT_EQ(read.Error, "");
    const TExperiment& e = *read.Experiment;
    EXPECT_EQ(e.Steps, 1);
    EXPECT_EQ(e.Cost, TExperimentCost::Itae);
    EXPECT_EQ(e.Keep, TExperimentKeep::Previous);
    EXPECT_FALSE(e.StartSet);
    // With no coefficient varied the grid still has one trial, which runs the start set unchanged.
    EXPECT_EQ(e.TrialCount(), 1);
    EXPECT_EQ(e.TrialLabel(0), "start set");
}

TEST_F(ExperimentFiles, ValuesAreTakenAsTheDialogsTakeThemAndRangesRunEitherWay) {
    struct Case {
        const char* Line;
        std::vector<int16_t> Values;
    };
    // In sixteen signed bits 65535 becomes -1 and -65536 becomes 0. The range 0..10 step 4 stops
    // at 8 because 12 would pass the end. The r10 range is accepted because it steps from -2 to 2
    // without touching zero, which r10 may not be.
    const Case cases[] = {
        {"b0 = 65535, -65536, 32768", {-1, 0, -32768}},  // the low 16 bits, as the dialogs keep
        {"b0 = 256..-256 step -256", {256, 0, -256}},
        {"b0 = 0..10 step 4", {0, 4, 8}},  // the end is not reached
        {"b0 = 5..5 step 1", {5}},
        {"phi = -180..180 step 180", {-180, 0, 180}},
        {"r10 = -2..2 step 4", {-2, 2}},
        {"b0 = -192, 64..128 step 32, 7", {-192, 64, 96, 128, 7}},  // values and ranges mixed
    };
    for (const Case& c : cases) {
        const TExperimentRead read = Read(std::string("mode = position\n") + c.Line);
        ASSERT_EQ(read.Error, "") << c.Line;
        // Each text varies one coefficient, so its values are the first entry of Varied.
        EXPECT_EQ(read.Experiment->Varied[0].Values, c.Values) << c.Line;
    }
}

TEST_F(ExperimentFiles, EveryFaultIsRefusedNamingItsLine) {
    struct Case {
        std::string Text;
        std::string Error;
    };
    const Case cases[] = {
        {"mode = position\nx9 = 1", "Line 2: There is no setting or coefficient named \"x9\"."},
        {"mode = position\nB0 = 1", "Line 2: There is no setting or coefficient named \"B0\"."},
        {"mode = manual", "Line 1: The mode must be velocity or position."},
        {"mode = position\ncost = iae",
         "Line 2: The cost must be itae, overshoot, settling or rise."},
        {"mode = position\nkeep = last", "Line 2: The keep must be previous or best."},
        {"mode = position\nsteps = 0", "Line 2: The steps must be a whole number from 1 to 10."},
        {"mode = position\nsteps = 11", "Line 2: The steps must be a whole number from 1 to 10."},
        {"mode = position\nsteps = two", "Line 2: The steps must be a whole number from 1 to 10."},
        {"mode = position\nb0", "Line 2: The line \"b0\" is not of the form name = value."},
        {"mode = position\nb0 = " + std::string(5000, '1'),
         "Line 2: The line is longer than 4096 bytes."},
        {"mode = position\nmode = velocity", "Line 2: The mode was already given on line 1."},
        {"mode = position\n\nb0 = 1\nb0 = 2", "Line 4: The b0 was already given on line 3."},
        // Values the dialogs refuse.
        {"mode = position\nb0 = 128, 65536", "Line 2: " + B0Message},
        {"mode = position\nb0 = 128,, 192", "Line 2: " + B0Message},
        {"mode = position\nb0 = 1.5", "Line 2: " + B0Message},
        {"mode = position\nphi = 10, 181", "Line 2: " + PhaseMessage},
        {"mode = position\nr22 = 1, 65536, 2",
         "Line 2: The r22 coefficient has either:\n"
         "- an incorrect format, or\n- is too large."},
        {"mode = position\nr20 = 1, 0", "Line 2: The r20 coefficient is zero."},
        {"mode = position\nr10 = -4..4 step 2", "Line 2: The r10 coefficient is zero."},
        {"mode = position\nb0 = 0..70000 step 1000", "Line 2: " + B0Message},
        // Ranges that do not run.
        {"mode = position\nd0 = 3200..6400 step 0", "Line 2: The range's step is zero."},
        {"mode = position\nd0 = 3200..6400 step -800",
         "Line 2: The range's step -800 leads away from 6400."},
        {"mode = position\nd0 = 3200..6400",
         "Line 2: The range must read from..to step by, for example 3200..6400 step 800."},
        {"mode = position\nd0 = 3200..x step 8",
         "Line 2: The range must read from..to step by, for example 3200..6400 step 800."},
        {"mode = position\nd0 = 0..1000 step 1",
         "Line 2: The values give 1001 trials; at most 200 are run."},
        // The grid: the line that takes it over 200 trials is named.
        {"mode = position\nb0 = 1..10 step 1\nd0 = 1..20 step 1\nc1 = 1, 2",
         "Line 4: The grid has 400 trials; at most 200."},
        // The start set.
        {"mode = position\nset = missing.coeffs",
         "Line 2: The set file \"missing.coeffs\" cannot be read: No such file or "
         "directory."},
        {"mode = position\nset = broken.coeffs",
         "Line 2: The set file \"broken.coeffs\": The b1 coefficient is missing."},
        {"steps = 2\nb0 = 1", "The mode is missing: mode = velocity or mode = position."},
    };
    for (const Case& c : cases) {
        const TExperimentRead read = Read(c.Text);
        EXPECT_EQ(read.Error, c.Error) << c.Text;
        EXPECT_FALSE(read.Experiment) << c.Text;
    }
}

TEST_F(ExperimentFiles, ASetFileIsFoundBesideTheExperimentNotInTheWorkingFolder) {
    const QString experiment = Dir.filePath(QStringLiteral("sweep.txt"));
    Write("sweep.txt", "mode = position\nset = tuned.coeffs\n");
    const QString before = QDir::currentPath();
    // QTemporaryDir creates its folder inside tempPath by default, so the working folder is now
    // the parent of Dir, and "tuned.coeffs" taken relative to it would not lead to the fixture's
    // file.
    QDir::setCurrent(QDir::tempPath());
    const TExperimentRead read = ReadExperimentFile(experiment);
    // Restored before the ASSERT, which leaves the test on failure: the working folder belongs to
    // the whole process, and later tests would inherit the changed one.
    QDir::setCurrent(before);
    ASSERT_EQ(read.Error, "");
    EXPECT_EQ(read.Experiment->StartSet, Tuned);
}

TEST(ExperimentFile, AMissingExperimentSaysWhy) {
    // The message quotes the path as it was passed and names no line, because no line was read.
    EXPECT_EQ(ReadExperimentFile(QStringLiteral("/nonexistent/sweep.txt")).Error,
              "The experiment \"/nonexistent/sweep.txt\" cannot be read: No such file or "
              "directory.");
}
}  // namespace
