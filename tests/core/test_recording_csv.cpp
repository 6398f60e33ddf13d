// The telemetry CSV: its header, one row per sample with empty cells for the values a sample
// does not have, and a file that spreadsheets and pandas take as it is (LF, no BOM, eleven
// cells in every row).

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <numbers>

#include "recording/TelemetryCsv.h"
#include "support/FakeClock.h"
#include "support/FileBytes.h"

namespace {

using namespace std::chrono_literals;

// Writes a table of samples through one CSV writer and compares the whole file, byte for byte,
// with a header and lines put together alongside. The row builders fill in just the fields their
// kind of sample has, and the unset ones must come out as empty cells. A fake clock stands in for
// real time, and a second test uses it to check the elapsed time.
struct TRowCase {
    const char* Name;
    TTelemetryRow Row;
    QByteArray Line;
};

TTelemetryRow Motion(std::chrono::microseconds time, int16_t refVelocity, int16_t velocity,
                     int16_t refPosition, int16_t position) {
    // The receiver fields stay unset, which gives the six empty cells at the end of the line.
    TTelemetryRow row;
    row.Time = time;
    row.RefVelocity = refVelocity;
    row.Velocity = velocity;
    row.RefPosition = refPosition;
    row.Position = position;
    return row;
}

TTelemetryRow Receiver(std::chrono::microseconds time, int16_t f1, int16_t a1, double phase1,
                       int16_t f2, int16_t a2, double phase2) {
    // The four motion fields stay unset, so four empty cells follow the time.
    TTelemetryRow row;
    row.Time = time;
    row.Frequency1 = f1;
    row.Amplitude1 = a1;
    row.Phase1 = phase1;
    row.Frequency2 = f2;
    row.Amplitude2 = a2;
    row.Phase2 = phase2;
    return row;
}

TTelemetryRow VelocityOnly(std::chrono::microseconds time, int16_t velocity) {
    TTelemetryRow row;
    row.Time = time;
    row.Velocity = velocity;
    return row;
}

TTelemetryRow PhaseOnly(double phase) {
    // Time keeps its default, which the expected lines show as 0.000000.
    TTelemetryRow row;
    row.Phase1 = phase;
    return row;
}

TEST(TelemetryCsv, WritesTheHeaderAndOneRowPerSampleWithEmptyCellsForMissingValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Time is printed in seconds with six decimals, so 3'600'500'000 µs reads 3600.500000. Phases
    // are rounded to six decimals as well: -π becomes -3.141593. NaN and infinity must leave the
    // cell empty, exactly like a value that was never set.
    const TRowCase cases[] = {
        {"a motion sample", Motion(1000us, 100, 98, -2000, -1995),
         "0.001000,100,98,-2000,-1995,,,,,,"},
        {"the extremes of 16 bits", Motion(0us, -32768, 32767, 0, -1),
         "0.000000,-32768,32767,0,-1,,,,,,"},
        {"a receiver sample",
         Receiver(3'600'500'000us, 1250, 5, std::atan2(4, 3) + std::numbers::pi / 2, 2500, 181,
                  -std::numbers::pi),
         "3600.500000,,,,,1250,5,2.498092,2500,181,-3.141593"},
        {"an actual velocity without its reference", VelocityOnly(2s, -1000),
         "2.000000,,-1000,,,,,,,,"},
        {"no value at all", TTelemetryRow{}, "0.000000,,,,,,,,,,"},
        {"a phase that is no number stays empty", PhaseOnly(nan), "0.000000,,,,,,,,,,"},
        {"an infinite phase stays empty", PhaseOnly(INFINITY), "0.000000,,,,,,,,,,"},
        {"a huge phase in scientific notation", PhaseOnly(-1e300),
         "0.000000,,,,,,,-1.000000e+300,,,"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("telemetry.csv"));
    TFakeClock time;
    TTelemetryCsvWriter writer(time.Clock());
    QString reason;
    ASSERT_TRUE(writer.Open(path, reason)) << reason.toStdString();
    QByteArray expected =
        "time_s,ref_velocity,velocity,ref_position,position,f1,a1,phase1_rad,f2,a2,phase2_rad\n";
    for (const TRowCase& c : cases) {
        writer.Write(c.Row);
        expected += c.Line + "\n";
    }
    // Lines may still be waiting in memory, so the file is complete only after the close.
    writer.Close();
    const QByteArray file = FileBytes(path);
    EXPECT_EQ(file, expected);
    EXPECT_FALSE(file.contains('\r'));
    // The text ends with a newline, so the split yields one empty last piece, which is let
    // through. Ten commas make eleven cells.
    for (const QByteArray& line : file.split('\n')) {
        EXPECT_TRUE(line.isEmpty() || line.count(',') == 10) << line.toStdString();
    }
}

TEST(TelemetryCsv, ElapsedIsTheTimeSinceTheFileWasOpened) {
    QTemporaryDir dir;
    TFakeClock time;
    // Opening at 7 s and not at 0 shows that the start time is really subtracted.
    time.Now = 7s;
    TTelemetryCsvWriter writer(time.Clock());
    QString reason;
    ASSERT_TRUE(writer.Open(dir.filePath(QStringLiteral("telemetry.csv")), reason));
    // 8.25 s less 7 s is 1.25 s; the extra 999 ns are cut off, not rounded up to another
    // microsecond.
    time.Now = 8250ms + 999ns;
    EXPECT_EQ(writer.Elapsed(), 1'250'000us);
}

}  // namespace
