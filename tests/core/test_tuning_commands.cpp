// `dorvik --headless --fit` and `--predict` on the real program, with a session recorded from
// the simulated rover with a motor of its own.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "rover/CoefficientSet.h"
#include "support/SimulatedRuns.h"
#include "tuning/MotorModelFile.h"
#include "tuning/RunsFile.h"
#include "tuning/StepPrediction.h"

namespace {

const QString Profile = QStringLiteral(DORVIK_PROFILES_DIR "/simulated-rover.profile");

// A session of the rover's answers: Position control, the six coefficients read back, and
// `seconds` of telemetry with the motors on.
QByteArray SessionOf(const TMotorOptions& motor, const TLoopCoefficients& set, int seconds,
                     bool autoMode = false) {
    // The motor is the simulated one, so a test knows the true values that a fit of this session
    // should come close to.
    TClockedRover rover(TRoverSimOptions{.Motor = motor});
    std::vector<Packet> answers;
    const auto keep = [&](const std::vector<Packet>& packets) {
        answers.insert(answers.end(), packets.begin(), packets.end());
    };
    keep(rover.Send(P(0x04, 0, 0, 0)));
    for (int i = 0; i < 6; ++i) {
        // The value travels as 16 bits, low byte first: 6400 is 0x1900 and goes out as 0x00, 0x19,
        // while -6144 wraps to 0xE800 and goes out as 0x00, 0xE8.
        const auto value = uint16_t(set[size_t(i)]);
        keep(rover.Send(P(0x20, i + 1, value & 0xFF, value >> 8)));
    }
    keep(rover.Send(P(0x20, 'a', autoMode ? 1 : 0, 0)));
    // The order matters: mode and position reset come before the motors are switched on, and the
    // telemetry is started last, so that the samples begin with the coefficients and the mode
    // already in the session.
    keep(rover.Send(P(0x09, 'c', 3, 0)));
    keep(rover.Send(P(0x20, 'b', 0, 0)));
    keep(rover.Send(P(0x12, 3, 0, 2)));
    keep(rover.Send(P(0x0A, 2, 1, 0)));
    keep(rover.RunFor(seconds * SimSecond));
    QByteArray text = "# dorvik session 1\n";
    double t = 0;
    for (const Packet& p : answers) {
        // The times are made up, one millisecond per packet, which makes them rise strictly. A
        // first packet 0x09, 'v', 1, 4 gives the line "0.001000 rx 09 76 01 04" with its checksum
        // byte after it.
        t += 0.001;
        text += QByteArray::number(t, 'f', 6) + " rx ";
        const uint8_t bytes[] = {p.Command, p.Parameter1, p.Parameter2, p.Parameter3, p.Checksum};
        text += QByteArray(reinterpret_cast<const char*>(bytes), 5).toHex(' ') + '\n';
    }
    return text;
}

struct TProgramRun {
    int Code;
    QString Out, Err;
};

// The program run with `arguments` as given.
TProgramRun Program(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(DORVIK_PROGRAM), arguments);
    // Waits at most 60 s for the program to end. QProcess keeps the two output streams apart by
    // default, so a test can compare the error text without the normal output mixed in.
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The program run without a window.
TProgramRun Dorvik(const QStringList& arguments) {
    return Program(QStringList{"--headless"} + arguments);
}

// The model file `path` as read back.
TMotorModelRead ModelIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An empty model with a reason lets the caller's assertion print why the file could not be
        // read.
        return {std::nullopt, "cannot open " + path.toStdString()};
    }
    return ReadMotorModel(file.readAll().toStdString());
}

// Replaces a file of the same name. The QFile closes, and so flushes, at the end of the function,
// before a program started with the returned path can read it.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The program is run twice, with the model file as the link between the runs, and its printed
// prediction is then compared with PredictStep called directly on the same inputs.
TEST(TuningCommands, FitsTwoSessionsAndPredictsAsTheCoreDoes) {
    QTemporaryDir dir;
    const TMotorOptions motor{9000, 0.08, 0.03, 0.045};
    const QString first = Write(dir, "defaults.session", SessionOf(motor, SimulatedDefaults, 4));
    // The same motor is recorded under a second set of coefficients, so one model has to explain
    // both sessions.
    const QString second = Write(dir, "half.session", SessionOf(motor, {96, 0, 0, 256, 0, 0}, 4));
    const QString model = dir.filePath("motor.model");
    const TProgramRun fit =
        Dorvik({"--fit", first, second, "--profile", Profile, "--model", model});
    ASSERT_EQ(fit.Code, 0) << fit.Err.toStdString();
    EXPECT_TRUE(fit.Err.startsWith("dorvik: fitted ")) << fit.Err.toStdString();

    const TMotorModelRead read = ModelIn(model);
    ASSERT_TRUE(read.Model) << read.Error;
    // The motor stands still at a pulse width of 512 and reaches full speed 512 steps away, so the
    // gain is full speed per step: 9000 / 512 = 17.58, accepted within 10 percent, from about
    // 15.82 to 19.34.
    EXPECT_NEAR(read.Model->Motor.Gain, 9000 / 512.0, 0.1 * 9000 / 512.0);
    EXPECT_NEAR(read.Model->Motor.TimeConstant, 0.08, 0.008);

    TCoefficientValues values{};
    values[13] = values[16] = 1;  // r0 of R1 and R2 may not be 0
    const TLoopCoefficients set{384, 0, 0, 6400, -6144, 0};
    // The six loop coefficients fill entries 0 to 5; entries 13 and 16 keep their 1 and the others
    // stay 0.
    std::copy(set.begin(), set.end(), values.begin());
    const QString setFile =
        Write(dir, "double.coeffs", QByteArray::fromStdString(CoefficientSetText(values)));
    const TProgramRun predict =
        Dorvik({"--predict", setFile, "--model", model, "--profile", Profile});
    ASSERT_EQ(predict.Code, 0) << predict.Err.toStdString();

    // The lambda is called on the spot to hand over the file's text. The profile is copied out of
    // the temporary result, which is gone after this statement, and must have been read for the
    // dereference to be valid.
    TRoverProfile profile = *ReadRoverProfile([] {
                                 QFile f(Profile);
                                 f.open(QIODevice::ReadOnly);
                                 return f.readAll().toStdString();
                             }())
                                 .Profile;
    // The model comes from the file the program wrote, not from the motor options, so both
    // predictions start from the same written digits and can be compared as exact text.
    const TStepPrediction expected = PredictStep(
        profile, read.Model->Motor, set, StepReference(read.Model->Step), read.Model->Step.From);
    EXPECT_EQ(predict.Out.toStdString(), StepResponseText(expected.Figures) + "\n");
    // The first run of the first session is the first step of the wave, a falling one.
    EXPECT_TRUE(predict.Out.startsWith("Step: -4000\nRise: ")) << predict.Out.toStdString();
}

TEST(TuningCommands, FitsTheRunsFileTheRunsWindowSaves) {
    QTemporaryDir dir;
    const TMotorOptions motor{22000, 0.25, 0.01, 0.015};
    std::vector<TRun> runs;
    for (const TFitRun& fit : SimulatedRuns(motor, SimulatedDefaults, 2)) {
        runs.push_back(RunOf(fit));
    }
    std::vector<const TRun*> saved;
    // The pointers are taken in a second loop, after the vector has stopped growing: a push_back
    // may move the elements and would leave earlier pointers dangling.
    for (const TRun& run : runs) {
        saved.push_back(&run);
    }
    const QString runsFile =
        Write(dir, "tries.runs", QByteArray::fromStdString(RunsFileText(saved)));
    const QString model = dir.filePath("motor.model");
    const TProgramRun fit = Dorvik({"--fit", runsFile, "--profile", Profile, "--model", model});
    ASSERT_EQ(fit.Code, 0) << fit.Err.toStdString();
    const TMotorModelRead read = ModelIn(model);
    ASSERT_TRUE(read.Model) << read.Error;
    // 22000 / 512 is about 42.97, so the fit may be off by about 4.3 either way.
    EXPECT_NEAR(read.Model->Motor.Gain, 22000 / 512.0, 0.1 * 22000 / 512.0);
    EXPECT_NEAR(read.Model->Motor.TimeConstant, 0.25, 0.025);
    // The run names must pass through the runs file into the model. The outer parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(read.Model->Runs, (std::vector<std::string>{"step 1", "step 2"}));
}

TEST(TuningCommands, OptionsOutOfPlaceAreRefusedBeforeAnythingRuns) {
    struct TCase {
        QStringList Arguments;
        QString Line;
    };
    // Each case breaks one condition: 9000 is within its range but lacks --simulate, 0.6 is above
    // 0.5, "fast" is no number, and the last two lack --headless and --model in turn.
    const TCase cases[] = {
        {{"--motor-gain", "9000"},
         "dorvik: --motor-gain needs --simulate and a number from 100 to 1000000.\n"},
        {{"--simulate", "--friction", "0.6"},
         "dorvik: --friction needs --simulate and a number from 0 to 0.5.\n"},
        {{"--simulate", "--motor-tau", "fast"},
         "dorvik: --motor-tau needs --simulate and a number from 0.005 to 10.\n"},
        {{"--fit", "a.session", "--model", "m"},
         "dorvik: --fit and --predict need --headless and --model FILE.\n"},
        {{"--headless", "--predict", "set.txt"},
         "dorvik: --fit and --predict need --headless and --model FILE.\n"},
    };
    for (const TCase& c : cases) {
        // Program is used rather than Dorvik because the cases themselves decide whether
        // --headless is given.
        const TProgramRun run = Program(c.Arguments);
        EXPECT_EQ(run.Code, 1) << c.Line.toStdString();
        EXPECT_TRUE(run.Err.startsWith(c.Line)) << run.Err.toStdString();
    }
}

TEST(TuningCommands, EachRefusalIsOneLineAndExitOne) {
    QTemporaryDir dir;
    // A session with its heading and no packets can be read but holds no run.
    const QString stepless = Write(dir, "idle.session", "# dorvik session 1\n");
    // In auto mode the rover runs its built-in coefficients, whatever it reads back.
    const QString automatic = Write(dir, "auto.session", SessionOf({}, SimulatedDefaults, 3, true));
    const QString model = dir.filePath("motor.model");
    struct TCase {
        QStringList Arguments;
        QString Line;
    };
    // The cases also fix which complaint comes first. The idle session has no run, yet without a
    // profile the profile is named; the endless profile is reported although the model file does
    // not exist either.
    const TCase cases[] = {
        {{"--fit", stepless, "--model", model},
         "dorvik: no profile of the rover's arithmetic (--profile FILE): nothing can be fitted "
         "or predicted without one\n"},
        {{"--fit", stepless, "--profile", Profile, "--model", model},
         "dorvik: no run in Position control with read-back coefficients\n"},
        {{"--fit", automatic, "--profile", Profile, "--model", model},
         "dorvik: no run in Position control with read-back coefficients\n"},
        {{"--predict", stepless, "--profile", Profile, "--model", dir.filePath("none")},
         "dorvik: cannot read \"" + dir.filePath("none") + "\": No such file or directory\n"},
        // An endless profile costs no more than its bound.
        {{"--predict", stepless, "--profile", "/dev/zero", "--model", model},
         "dorvik: \"/dev/zero\": Line 1: The line is longer than 1024 bytes.\n"},
    };
    for (const TCase& c : cases) {
        const TProgramRun run = Dorvik(c.Arguments);
        EXPECT_EQ(run.Code, 1) << c.Line.toStdString();
        // Compares the whole error text, so a second line after the refusal would fail, unlike a
        // check of its beginning.
        EXPECT_EQ(run.Err, c.Line);
        // A refused command must not leave a model file, which would also change what the
        // following cases find.
        EXPECT_FALSE(QFile::exists(model));
    }
}

}  // namespace
