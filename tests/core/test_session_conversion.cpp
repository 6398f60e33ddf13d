// A session converted into telemetry CSV and step figures within a window of its recorded
// time: the rows are exactly the rows of that window in the whole conversion.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "recording/ReplayPort.h"
#include "station/ConversionThread.h"
#include "station/SessionConversion.h"
#include "support/FileBytes.h"
#include "support/PacketBytes.h"
#include "support/Pty.h"
#include "support/SessionText.h"

namespace {

using namespace std::chrono_literals;

// Velocity samples every 10 ms for 3 s, a reference and its actual value read apart (the
// reference 1 ms before), markers "up" at 1.000 s and "down" at 2.000 s.
QByteArray ThreeSeconds() {
    QByteArray text = "# dorvik session 1\n0.000000 tx 04 00 00 00 04\n";
    for (int i = 0; i < 300; ++i) {
        const double at = 0.01 * i;
        if (i == 100) {
            text += "# mark 0.999500 up\n";
        }
        if (i == 200) {
            text += "# mark 1.999500 down\n";
        }
        text += ReadLine(at, P(0x10, 0, i & 0xFF, 0));
        text += ReadLine(at + 0.001, P(0x10, 1, 0, i & 0x7F));
    }
    return text;
}

std::vector<std::string> Rows(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::string> rows;
    for (const QByteArray& row : file.readAll().split('\n')) {
        if (!row.isEmpty()) {
            rows.push_back(row.toStdString());
        }
    }
    return rows;
}

// Position control for 8 s, a sample every 4 ms: the reference steps between -1000 and 1000
// every second (up at 0.5 s, down at 1.5 s, ...), the actual value lags it; markers "second"
// at 2.199 s and "fifth" at 5.199 s.
QByteArray EightSecondsOfSteps() {
    QByteArray text = "# dorvik session 1\n" + ReadLine(0, P(0x09, 'c', 3, 0));
    double actual = -1000;
    for (int i = 0; i < 2000; ++i) {
        const double at = 0.004 * i;
        if (i == 550) {
            text += "# mark 2.199000 second\n";
        }
        if (i == 1300) {
            text += "# mark 5.199000 fifth\n";
        }
        const int16_t reference = (i + 125) % 500 < 250 ? -1000 : 1000;
        actual += (reference - actual) * 0.05;
        text += ReadLine(at, Packet::MakeValue(0x11, 0, reference));
        text += ReadLine(at + 0.0005, Packet::MakeValue(0x11, 1, int16_t(actual)));
    }
    return text;
}

struct SessionConversion : ::testing::Test {
    SessionConversion() {
        WriteFileBytes(Session(), ThreeSeconds());
        WriteFileBytes(Dir.filePath(QStringLiteral("steps.session")), EightSecondsOfSteps());
    }
    QString Session() const { return Dir.filePath(QStringLiteral("s.session")); }

    TConversionResult Convert(const QString& from, const QString& to, const QString& csv) {
        return ConvertInto(Session(), from, to, {Dir.filePath(csv), {}});
    }
    TConversionResult ConvertInto(const QString& session, const QString& from, const QString& to,
                                  const TConversionFiles& files) {
        auto port = std::make_unique<TReplayPort>(session, TSessionPlayer::AsFastAsPossible);
        QString error;
        EXPECT_TRUE(port->Load(error)) << error.toStdString();
        return ConvertSession(std::move(port), files, {ReadReplayBound(from), ReadReplayBound(to)});
    }

    QTemporaryDir Dir;
};

TEST_F(SessionConversion, AWindowOfTimeOrMarkersKeepsExactlyItsRowsOfTheWholeConversion) {
    const TConversionResult whole = Convert({}, {}, QStringLiteral("whole.csv"));
    ASSERT_TRUE(whole.Error.isEmpty()) << whole.Error.toStdString();
    ASSERT_EQ(whole.Rows, 300);
    const std::vector<std::string> all = Rows(Dir.filePath(QStringLiteral("whole.csv")));
    const struct {
        const char* From;
        const char* To;
        double FirstTime, LastTime;  // of the rows expected
    } cases[] = {
        {"1", "2", 1.001, 1.991},          // a row is at its actual value's time
        {"1.001", "1.001", 1.001, 1.001},  // both ends are in
        {"0", "0.5", 0.001, 0.491},       {"2.5", "", 2.501, 2.991},  {"", "0.0105", 0.001, 0.001},
        {"up", "down", 1.001, 1.991},     {"down", "", 2.001, 2.991}, {"up", "1.5", 1.001, 1.491},
        {"2.9995", "1000", 0, -1},  // nothing after the last row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.From << " to " << c.To);
        const TConversionResult part = Convert(
            QString::fromLatin1(c.From), QString::fromLatin1(c.To), QStringLiteral("part.csv"));
        EXPECT_TRUE(part.Error.isEmpty()) << part.Error.toStdString();
        std::vector<std::string> expected{all[0]};
        for (size_t i = 1; i < all.size(); ++i) {
            const std::string& row = all[i];
            const double time = std::stod(row.substr(0, row.find(',')));
            if (time >= c.FirstTime - 1e-9 && time <= c.LastTime + 1e-9) {
                expected.push_back(row);
            }
        }
        EXPECT_EQ(Rows(Dir.filePath(QStringLiteral("part.csv"))), expected);
        EXPECT_EQ(part.Rows, int64_t(expected.size()) - 1);
    }
}

TEST_F(SessionConversion, AWindowKeepsExactlyTheStepsOfTheWholeSessionsTableWithinIt) {
    const QString session = Dir.filePath(QStringLiteral("steps.session"));
    const QString whole = Dir.filePath(QStringLiteral("whole-runs.csv"));
    const TConversionResult all = ConvertInto(session, {}, {}, {{}, whole});
    ASSERT_TRUE(all.Error.isEmpty()) << all.Error.toStdString();
    const std::vector<std::string> table = Rows(whole);
    ASSERT_GE(table.size(), 5u) << "a header and a step every two seconds at least";
    const struct {
        const char* From;
        const char* To;
        double FirstStep, LastStep;  // the window in seconds, markers at their times
    } cases[] = {
        {"", "", 0, 8},
        {"2", "5", 2, 5},
        // The capture of a step just before the window's end fills after it.
        {"0", "4.51", 0, 4.51},
        {"second", "fifth", 2.199, 5.199},
        {"second", "", 2.199, 8},
        {"6.6", "7", 6.6, 7},  // no step within
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.From << " to " << c.To);
        const QString part = Dir.filePath(QStringLiteral("part-runs.csv"));
        const QString csv = Dir.filePath(QStringLiteral("part.csv"));
        const TConversionResult result = ConvertInto(session, QString::fromLatin1(c.From),
                                                     QString::fromLatin1(c.To), {csv, part});
        EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
        EXPECT_TRUE(result.RunsWritten);
        std::vector<std::string> expected{table[0]};
        for (size_t i = 1; i < table.size(); ++i) {
            const double step = std::stod(table[i].substr(0, table[i].find(',')));
            if (step >= c.FirstStep && step <= c.LastStep) {
                expected.push_back(table[i]);
            }
        }
        EXPECT_EQ(Rows(part), expected);
        EXPECT_EQ(result.Steps, int64_t(expected.size()) - 1);
        // The telemetry rows still end at the window's end.
        const std::vector<std::string> rows = Rows(csv);
        if (rows.size() > 1) {
            EXPECT_LE(std::stod(rows.back().substr(0, rows.back().find(','))), c.LastStep + 0.0005);
        }
    }
}

TEST_F(SessionConversion, AMarkerTheSessionLacksIsAnError) {
    EXPECT_EQ(Convert(QStringLiteral("sideways"), {}, QStringLiteral("a.csv")).Error,
              "the session holds no marker \"sideways\"");
    const TConversionResult toMissing =
        Convert(QStringLiteral("down"), QStringLiteral("up"), QStringLiteral("b.csv"));
    EXPECT_EQ(toMissing.Error, "the session holds no marker \"up\" after the window's start");
    EXPECT_EQ(toMissing.Rows, 100);  // down to the end
}

// The window's export runs the conversion on a thread of its own: the same rows, the thread
// that started it free meanwhile, one at a time.
TEST_F(SessionConversion, AConversionOnAThreadOfItsOwnWritesTheSameRowsOneAtATime) {
    ASSERT_TRUE(Convert(QStringLiteral("up"), QStringLiteral("2.5"), QStringLiteral("here.csv"))
                    .Error.isEmpty());
    TConversionThread thread;
    std::optional<TConversionResult> finished;
    QObject::connect(&thread, &TConversionThread::Finished,
                     [&](const TConversionResult& result) { finished = result; });
    const QString csv = Dir.filePath(QStringLiteral("there.csv"));
    const TReplayWindow window{ReadReplayBound(QStringLiteral("up")),
                               ReadReplayBound(QStringLiteral("2.5"))};
    ASSERT_TRUE(thread.Start(Session(), {csv, {}}, window));
    EXPECT_FALSE(thread.Start(Session(), {Dir.filePath(QStringLiteral("other.csv")), {}}, window));
    ASSERT_TRUE(WaitUntil([&] { return finished.has_value(); }));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(finished->Error.isEmpty()) << finished->Error.toStdString();
    EXPECT_EQ(finished->Rows, 150);
    EXPECT_EQ(FileBytes(csv), FileBytes(Dir.filePath(QStringLiteral("here.csv"))));
    EXPECT_EQ(thread.Reached(), std::chrono::microseconds(2'500'000));
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("other.csv"))));

    // A session that cannot be read is the result's error.
    finished.reset();
    ASSERT_TRUE(thread.Start(Dir.filePath(QStringLiteral("missing.session")), {csv, {}}, window));
    ASSERT_TRUE(WaitUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(finished->Error.contains(QStringLiteral("missing.session")))
        << finished->Error.toStdString();
}

// A stopped conversion (the window closed during an export) once left half a file that
// looked like an export.
TEST_F(SessionConversion, AStoppedConversionLeavesNoHalfFile) {
    const QString csv = Dir.filePath(QStringLiteral("stopped.csv"));
    auto port = std::make_unique<TReplayPort>(Session(), TSessionPlayer::AsFastAsPossible);
    QString error;
    ASSERT_TRUE(port->Load(error));
    TConversionProgress progress;
    progress.Stop = true;
    const TConversionResult stopped = ConvertSession(std::move(port), {csv, {}}, {}, &progress);
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_FALSE(stopped.Error.isEmpty());
    EXPECT_FALSE(QFile::exists(csv));

    // Stopped on its thread at any moment: no file, or the whole one had it ended first; and
    // no result told.
    ASSERT_TRUE(Convert({}, {}, QStringLiteral("whole.csv")).Error.isEmpty());
    TConversionThread thread;
    bool finished = false;
    QObject::connect(&thread, &TConversionThread::Finished, [&] { finished = true; });
    ASSERT_TRUE(thread.Start(Session(), {csv, {}}, {}));
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    if (QFile::exists(csv)) {
        EXPECT_EQ(FileBytes(csv), FileBytes(Dir.filePath(QStringLiteral("whole.csv"))));
    }
    QCoreApplication::processEvents();  // a finish queued before the Stop
    EXPECT_FALSE(finished);
}

}  // namespace
