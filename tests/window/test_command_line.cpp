// The program's command line, run as an operator runs it: the real binary, on a terminal with
// no display at all.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

#include "files/QuotedText.h"
#include "rover/CoefficientSet.h"
#include "support/Pty.h"

namespace {

struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Starts the program with `arguments` where no window system can be reached.
void StartWithoutDisplay(QProcess& program, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DORVIK_PROGRAM), arguments);
}

// Runs the program with `arguments` where no window system can be reached.
TRun RunWithoutDisplay(const QStringList& arguments) {
    QProcess program;
    StartWithoutDisplay(program, arguments);
    EXPECT_TRUE(program.waitForFinished(30000)) << "the program did not end";
    TRun run;
    run.ExitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.Out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

struct TCase {
    QStringList Arguments;
    int ExitCode;
    const char* OnOut;  // text the standard output holds; empty: nothing there
    const char* OnErr;
};

// --version used to abort (exit 134) without a display: the window system was set up before
// the command line was read.
TEST(CommandLine, HelpVersionAndErrorsNeedNoDisplay) {
    const TCase cases[] = {
        {{QStringLiteral("--version")}, 0, "Dorvik Interface V1.4", ""},
        {{QStringLiteral("--version")}, 0, "\nLicense GPL-3.0-or-later\n", ""},
        {{QStringLiteral("--help")}, 0, "--port <name>", ""},
        {{QStringLiteral("-h")}, 0, "--simulate", ""},
        {{QStringLiteral("--bogus")}, 1, "", "dorvik: Unknown option \"bogus\"."},
        {{QStringLiteral("--port")}, 1, "", "dorvik: Missing value after '--port'."},
        {{QStringLiteral("stray")}, 1, "", "dorvik: Unexpected argument \"stray\"."},
        // A conversion took --record and wrote nothing there.
        {{QStringLiteral("--headless"), QStringLiteral("--replay"), QStringLiteral("s.session"),
          QStringLiteral("--record"), QStringLiteral("copy.session")},
         1,
         "",
         "dorvik: --record records a live run: a conversion (--headless --replay) writes "
         "--record-csv only."},
        // An argument's control bytes once reached the terminal raw.
        {{QStringLiteral("--bo\x1b[2Jgus")}, 1, "", "dorvik: Unknown option \"bo\\x1b[2Jgus\"."},
        {{QStringLiteral("st\rray\x07")}, 1, "", "dorvik: Unexpected argument \"st\\rray\\x07\"."},
        {{QStringLiteral("--port"), QStringLiteral("telnet://host:23")},
         1,
         "",
         "dorvik: --port \"telnet://host:23\": unknown scheme \"telnet\""},
        {{QStringLiteral("--port"), QStringLiteral("tcp://host:70000")},
         1,
         "",
         "the port 70000 is out of range (1 to 65535)"},
        {{QStringLiteral("--port"), QStringLiteral("rfc2217://host")}, 1, "", "has no port"},
        {{QStringLiteral("--publish"), QStringLiteral("tcp://127.0.0.1:9870")},
         1,
         "",
         "dorvik: --publish \"tcp://127.0.0.1:9870\": unknown scheme \"tcp\", use udp://HOST:PORT"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TRun run = RunWithoutDisplay(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err.toStdString();
        if (*c.OnOut) {
            EXPECT_TRUE(run.Out.contains(QLatin1String(c.OnOut))) << run.Out.toStdString();
        } else {
            EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        }
        if (*c.OnErr) {
            EXPECT_TRUE(run.Err.contains(QLatin1String(c.OnErr))) << run.Err.toStdString();
        } else {
            EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
        }
    }
    // A long argument was echoed whole.
    const TRun longArgument = RunWithoutDisplay({QString(100000, QLatin1Char('a'))});
    EXPECT_TRUE(longArgument.Err.startsWith(QStringLiteral("dorvik: Unexpected argument \"") +
                                            QString(QuotedNameLength, QLatin1Char('a')) +
                                            QStringLiteral("...\".\n")));
}

}  // namespace

namespace {

// An endless coefficient set (/dev/zero) once grew the program until it aborted with
// std::bad_alloc; a long one without a line feed was read whole before it was refused.
TEST(CommandLine, AnEndlessOrOverlongCoefficientSetIsRefusedByItsLine) {
    QTemporaryDir dir;
    const QString noLineFeed = dir.filePath(QStringLiteral("one-line.txt"));
    QFile file(noLineFeed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4 * 1024 * 1024, 'b'));
    file.close();
    for (const QString& set : {QStringLiteral("/dev/zero"), noLineFeed}) {
        SCOPED_TRACE(set.toStdString());
        const TRun run = RunWithoutDisplay({QStringLiteral("--headless"), QStringLiteral("--port"),
                                            QStringLiteral("/dev/dorvik-no-such-device"),
                                            QStringLiteral("--upload-coefficients"), set});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, QStringLiteral("dorvik: \"%1\": Line 1: The line is longer than 256 "
                                          "bytes.\n")
                               .arg(set));
    }
}

}  // namespace

namespace {

// --seconds once stopped a run early (a coarse timer may fire 5 % early: 4.8 s for 5), said
// so in whole seconds, and took what no timer can time (inf, 1e300), so the run never ended.
TEST(CommandLine, SecondsStopsTheRunAtTheTimeAskedAndRefusesWhatCannotBeTimed) {
    for (const char* seconds : {"inf", "nan", "1e300", "31536001", "2147484000", "-1", "0", "x"}) {
        SCOPED_TRACE(seconds);
        const TRun run =
            RunWithoutDisplay({QStringLiteral("--headless"), QStringLiteral("--port"),
                               QStringLiteral("/dev/dorvik-no-such-device"),
                               QStringLiteral("--seconds"), QString::fromLatin1(seconds)});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral(
            "dorvik: --seconds needs a number of seconds above 0, at most 31536000 (a year).\n")))
            << run.Err.toStdString();
    }

    const TPtyPeer rover;  // opens, and never answers
    QElapsedTimer running;
    running.start();
    const TRun run =
        RunWithoutDisplay({QStringLiteral("--headless"), QStringLiteral("--port"), rover.PortName(),
                           QStringLiteral("--seconds"), QStringLiteral("1.25")});
    EXPECT_GE(running.elapsed(), 1250);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QRegularExpressionMatch stopped =
        QRegularExpression(QStringLiteral("stopped after ([0-9.]+) s")).match(run.Err);
    ASSERT_TRUE(stopped.hasMatch()) << run.Err.toStdString();
    EXPECT_GE(stopped.captured(1).toDouble(), 1.25) << run.Err.toStdString();
}

}  // namespace

namespace {

// --record and --record-csv given with --upload-coefficients were accepted and recorded nothing.
TEST(CommandLine, AnUploadRecordsItsSessionAndRefusesATelemetryRecording) {
    QTemporaryDir dir;
    TCoefficientValues values;
    for (int i = 0; i < CoefficientCount; ++i) {
        values[size_t(i)] = int16_t(i + 1);
    }
    values[0] = 100;  // b0: written as 20 01 64 00 45, read back as 20 0b 64 00 4f
    const QString set = dir.filePath(QStringLiteral("set.txt"));
    QFile file(set);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(CoefficientSetText(values)));
    file.close();

    const QString session = dir.filePath(QStringLiteral("upload.session"));
    const TRun upload = RunWithoutDisplay(
        {QStringLiteral("--headless"), QStringLiteral("--simulate"),
         QStringLiteral("--upload-coefficients"), set, QStringLiteral("--record"), session});
    EXPECT_EQ(upload.ExitCode, 0) << upload.Err.toStdString();
    QFile recorded(session);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QByteArray text = recorded.readAll();
    EXPECT_TRUE(text.startsWith("# dorvik session 1\n"));
    EXPECT_TRUE(text.contains(" tx 20 01 64 00 45")) << text.toStdString();
    EXPECT_TRUE(text.contains(" rx 20 0b 64 00 4f")) << text.toStdString();

    const TRun refused = RunWithoutDisplay(
        {QStringLiteral("--headless"), QStringLiteral("--simulate"),
         QStringLiteral("--upload-coefficients"), set, QStringLiteral("--record-csv"),
         dir.filePath(QStringLiteral("upload.csv"))});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Err.startsWith(
        QStringLiteral("dorvik: --upload-coefficients has no telemetry to record")))
        << refused.Err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("upload.csv"))));
}

}  // namespace

namespace {

// A rover that dropped and came back left no line on standard error at all.
TEST(CommandLine, AHeadlessRunTellsEachLossAndReturnOfTheLinkOnce) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("rover"));
    QProcess rover;
    rover.start(QStringLiteral(DORVIK_ROVER_SIM),
                {QStringLiteral("--link"), link, QStringLiteral("--hangup-after"),
                 QStringLiteral("1"), QStringLiteral("--hangup-for"), QStringLiteral("0.3")});
    ASSERT_TRUE(rover.waitForReadyRead(10000)) << "the simulated rover prints its link";

    // Runs until it has told four changes, however long a loaded machine takes to start it.
    QProcess station;
    StartWithoutDisplay(station, {QStringLiteral("--headless"), QStringLiteral("--port"), link});
    TRun run;
    QStringList told;
    const auto toldFourChanges = [&] {
        run.Err += QString::fromLocal8Bit(station.readAllStandardError());
        told.clear();
        for (const QString& line : run.Err.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("dorvik: link found")) ||
                line == QStringLiteral("dorvik: link lost")) {
                told << line.section(QLatin1Char(' '), 2, 2);
            }
        }
        return told.size() >= 4;
    };
    const bool changed = WaitUntil(toldFourChanges, std::chrono::seconds(60));
    station.terminate();
    EXPECT_TRUE(station.waitForFinished(10000));
    rover.terminate();
    rover.waitForFinished(10000);
    toldFourChanges();
    EXPECT_EQ(station.exitStatus() == QProcess::NormalExit ? station.exitCode() : -1, 0)
        << run.Err.toStdString();
    // Found, lost, found, lost, ...: every change once, nothing twice in a row.
    ASSERT_TRUE(changed) << run.Err.toStdString();
    for (qsizetype i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i], i % 2 == 0 ? QStringLiteral("found") : QStringLiteral("lost"))
            << run.Err.toStdString();
    }
    EXPECT_TRUE(run.Err.contains(QStringLiteral("dorvik: link found on \"%1\"\n").arg(link)))
        << run.Err.toStdString();
}

}  // namespace

namespace {

QByteArray BytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// --record-csv naming the session being replayed (or a link to it) overwrote the session, and
// --record F --record-csv F wrote a file that was neither.
TEST(CommandLine, AnOutputThatIsAnInputOrAnotherOutputIsRefusedAndTouchesNothing) {
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const QByteArray session = "# dorvik session 1\n0.100000 rx 09 76 01 04 7a\n";
    QFile file(at("run.session"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(session);
    file.close();
    ASSERT_TRUE(QFile::link(at("run.session"), at("soft.csv")));
    ASSERT_EQ(::link(QFile::encodeName(at("run.session")).constData(),
                     QFile::encodeName(at("hard.csv")).constData()),
              0);
    const QString replay = QStringLiteral("--replay"), csv = QStringLiteral("--record-csv"),
                  record = QStringLiteral("--record"), headless = QStringLiteral("--headless"),
                  port = QStringLiteral("--port"),
                  noPort = QStringLiteral("/dev/dorvik-no-such-device");
    const QStringList cases[] = {
        {headless, replay, at("run.session"), csv, at("run.session")},
        {headless, replay, at("run.session"), csv, at("soft.csv")},
        {headless, replay, at("run.session"), csv, at("hard.csv")},
        {replay, at("run.session"), csv, at("soft.csv")},
        {headless, port, noPort, record, at("run.session"), csv, at("./soft.csv")},
        {headless, port, noPort, record, at("new.session"), csv, dir.path() + "/./new.session"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TRun run = RunWithoutDisplay(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Err.contains(QStringLiteral(" is the file of "))) << run.Err.toStdString();
        EXPECT_EQ(BytesOf(at("run.session")), session);
        EXPECT_FALSE(QFile::exists(at("new.session")));
    }
}

// Two programs recording into one file silently overwrote each other.
TEST(CommandLine, ASecondProgramRecordingIntoAFileInUseIsRefusedAndLeavesItAlone) {
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("run.session"));
    const TPtyPeer rover;
    QProcess first;
    StartWithoutDisplay(first, {QStringLiteral("--headless"), QStringLiteral("--port"),
                                rover.PortName(), QStringLiteral("--record"), session});
    const QByteArray header = "# dorvik session 1\n";
    const QByteArray greeting = " tx 04 00 00 00 04\n";  // written within a second
    ASSERT_TRUE(WaitUntil([&] { return BytesOf(session).contains(greeting); }));

    const TRun second = RunWithoutDisplay({QStringLiteral("--headless"), QStringLiteral("--port"),
                                           QStringLiteral("/dev/dorvik-no-such-device"),
                                           QStringLiteral("--record"), session});
    EXPECT_EQ(second.ExitCode, 1);
    EXPECT_TRUE(second.Err.contains(
        QStringLiteral("cannot write \"%1\": in use by another program").arg(session)))
        << second.Err.toStdString();

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    const QByteArray kept = BytesOf(session);
    EXPECT_TRUE(kept.startsWith(header));
    EXPECT_TRUE(kept.contains(greeting)) << "what the first program recorded stays";
}

}  // namespace
