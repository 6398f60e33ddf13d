// The profile and model files: the shipped profile, faults named by line, and a model written
// and read back.

#include <gtest/gtest.h>

#include <QFile>

#include "files/NameValueNumbers.h"
#include "support/SimulatedRuns.h"
#include "tuning/MotorModelFile.h"
#include "tuning/RoverProfile.h"

namespace {

// Joins the copies with nothing between them, so the piece has to bring its own line end where
// lines are wanted.
std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(RoverProfile, TheShippedProfileOfTheSimulatedRoverReadsAsItsArithmetic) {
    QFile file(DORVIK_PROFILES_DIR "/simulated-rover.profile");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without the Text flag, so its line ends reach the reader as they are
    // stored.
    const QByteArray bytes = file.readAll();
    const TRoverProfileRead read = ReadRoverProfile(bytes.toStdString());
    ASSERT_TRUE(read.Profile) << read.Error;
    // The tests' and benchmarks' profile of the simulated rover is the shipped one.
    EXPECT_EQ(*read.Profile, SimulatedProfile());
}

const std::string GoodProfile =
    "fraction-bits = 8\n"
    "sample-period = 0.004\n"
    "drive-centre = 512\n"
    "drive-low = 0\n"
    "drive-high = 1024\n"
    "rounding = nearest\r\n"
    "loop = error-through-g\n";

TEST(RoverProfile, NamesTheLineOfEachFault) {
    struct TCase {
        std::string Text;
        const char* Error;
    };
    const TCase cases[] = {
        {GoodProfile + "speed\n", "Line 8: The line \"speed\" is not of the form name = value."},
        {GoodProfile + "speed = 3\n", "Line 8: A profile has no \"speed\"."},
        {Repeated("#\n", MaxNameValueFileBytes / 2 + 1),
         "Line 32769: The file goes on beyond 65536 bytes; a profile is far shorter."},
        {std::string(MaxNameValueLineBytes + 1, '#'),
         "Line 1: The line is longer than 1024 bytes."},
        {GoodProfile + "drive-low = 1\n", "Line 8: drive-low was already given on line 4."},
        {"fraction-bits = 16\n" + GoodProfile,
         "Line 1: The fraction-bits must be a whole number from 0 to 15."},
        {"sample-period = 0\n",
         "Line 1: The sample-period must be a number of seconds above 0, at most 1."},
        {"rounding = up\n", "Line 1: The rounding must be floor, nearest or toward-zero."},
        {"loop = other\n",
         "Line 1: The loop must be error-through-g (E = R - Hd C, drive = Gd E)."},
        {"drive-low = x\n", "Line 1: The drive-low must be a whole number from -32768 to 32767."},
        {"fraction-bits = 8\n", "The profile gives no sample-period."},
        {"drive-centre = 2000\n" + GoodProfile.substr(GoodProfile.find("drive-low")) +
             "fraction-bits = 8\nsample-period = 0.004\n",
         "Line 1: The drive-centre must lie between drive-low and drive-high."},
    };
    for (const TCase& c : cases) {
        const TRoverProfileRead read = ReadRoverProfile(c.Text);
        // A fault anywhere must yield no profile at all, rather than one with the good lines
        // filled in.
        EXPECT_FALSE(read.Profile) << c.Error;
        EXPECT_EQ(read.Error, c.Error);
    }
    // The base text has to be good on its own, or the errors above could come from it and not from
    // the added lines.
    const TRoverProfileRead good = ReadRoverProfile(GoodProfile);
    ASSERT_TRUE(good.Profile) << good.Error;
    EXPECT_EQ(good.Profile->Rounding, TProfileRounding::Nearest);
    // The text gives no reference level; it is optional and reads as 0.
    EXPECT_EQ(good.Profile->ReferenceLevel, 0);
}

TEST(MotorModelFile, AModelIsWrittenAndReadBackExactly) {
    TFittedModel model;
    model.Motor = {29.2955123, 0.149716, 0.001, 33.34, 10.2082};
    model.ErrorPercent = 0.00979;
    model.Step = {-2000, 2000, 25, 226};
    model.Runs = {"step 1", "b0 192 -> 256"};
    const std::string text = MotorModelText(model);
    EXPECT_TRUE(text.starts_with("# Dorvik motor model\r\ngain = 29.2955123\r\n")) << text;
    const TMotorModelRead read = ReadMotorModel(text);
    ASSERT_TRUE(read.Model) << read.Error;
    // Writing the model again and comparing the texts covers each written number to its last
    // digit, without a comparison of the structs field by field.
    EXPECT_EQ(MotorModelText(*read.Model), text);
    EXPECT_EQ(read.Model->Runs, model.Runs);
}

TEST(MotorModelFile, RefusesAModelThatIsIncompleteOrOutOfRange) {
    TFittedModel model;
    model.Motor = {29, 0.15, 0, 15, 10};
    model.Step = {-2000, 2000, 25, 226};
    const std::string text = MotorModelText(model);
    struct TCase {
        std::string Text;
        const char* Error;
    };
    // The one-line cases are incomplete as well, but a bad value is reported at its own line
    // before missing names are looked at. Zero is the border between two rules: the gain must be
    // above it, the dead-time may equal it.
    const TCase cases[] = {
        {"gain = 1\n", "The model gives no time-constant."},
        {text + "gain = 2\n", "Line 12: The gain was already given."},
        {"gain = -1\n", "Line 1: The gain is not a number above 0."},
        {"dead-time = -1\n", "Line 1: The dead-time is not a number of 0 or more."},
        {"samples-after = 2.5\n", "Line 1: The samples-after is not a whole number above 0."},
        {"mass = 3\n", "Line 1: A model has no \"mass\"."},
        {Repeated("#\n", MaxNameValueFileBytes / 2 + 1),
         "Line 32769: The file goes on beyond 65536 bytes; a model is far shorter."},
    };
    for (const TCase& c : cases) {
        const TMotorModelRead read = ReadMotorModel(c.Text);
        EXPECT_FALSE(read.Model) << c.Error;
        EXPECT_EQ(read.Error, c.Error);
    }
}

}  // namespace
