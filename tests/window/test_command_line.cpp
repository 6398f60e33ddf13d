// The program's command line, run as an operator runs it: the real binary, on a terminal with
// no display at all.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <thread>

#include "files/QuotedText.h"
#include "rover/CoefficientSet.h"
#include "support/Pty.h"
#include "support/SessionText.h"

namespace {

struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;  // its shadow memory needs more address space than any cap
#else
constexpr bool AddressSanitizer = false;
#endif

// Starts `program` (the program under test unless told) with `arguments` where no window
// system can be reached, its address space capped at `memoryCap` bytes when given (not under
// the address sanitizer).
void StartWithoutDisplay(QProcess& process, const QStringList& arguments,
                         const QString& program = QStringLiteral(DORVIK_PROGRAM),
                         rlim_t memoryCap = 0) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    if (memoryCap > 0 && !AddressSanitizer) {
        process.setChildProcessModifier([memoryCap] {
            const rlimit cap{memoryCap, memoryCap};
            ::setrlimit(RLIMIT_AS, &cap);
        });
    }
    process.start(program, arguments);
}

// Runs `program` as StartWithoutDisplay starts it, to its end.
TRun RunWithoutDisplay(const QString& program, const QStringList& arguments, rlim_t memoryCap = 0) {
    QProcess process;
    StartWithoutDisplay(process, arguments, program, memoryCap);
    EXPECT_TRUE(process.waitForFinished(30000)) << "the program did not end";
    TRun run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TRun RunWithoutDisplay(const QStringList& arguments, rlim_t memoryCap = 0) {
    return RunWithoutDisplay(QStringLiteral(DORVIK_PROGRAM), arguments, memoryCap);
}

// Runs the program through bash, for its process substitution: `command` names it "$0".
TRun RunInBash(const QString& command) {
    return RunWithoutDisplay(QStringLiteral("bash"),
                             {QStringLiteral("-c"), command, QStringLiteral(DORVIK_PROGRAM)});
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A session of two velocity samples after the rover's greeting.
constexpr const char* TwoSamples =
    "# dorvik session 1\n"
    "0.010000 tx 04 00 00 00 04\n"
    "0.050000 rx 09 76 01 04 7a\n"
    "0.500000 rx 10 00 e8 03 fb\n"
    "0.501000 rx 10 01 d0 03 c2\n"
    "0.502000 rx 10 00 e8 03 fb\n"
    "0.503000 rx 10 01 d1 03 c3\n";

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
        {{QStringLiteral("--replay"), QStringLiteral("s"), QStringLiteral("--from"),
          QStringLiteral("1")},
         1,
         "",
         "dorvik: --from and --to need --headless and --replay."},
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
    // A packet read may come in two reads, two lines of the session.
    EXPECT_TRUE(
        SessionBytes(session, TSessionDirection::Tx).contains(WireOf({P(0x20, 0x01, 100, 0)})))
        << text.toStdString();
    EXPECT_TRUE(
        SessionBytes(session, TSessionDirection::Rx).contains(WireOf({P(0x20, 0x0b, 100, 0)})))
        << text.toStdString();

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

// Endless inputs used to grow memory until the program aborted (1.6 to 2.1 GB from /dev/zero,
// 410 MB for a 200 MB file without a line feed): a session line is short, and one without a
// line feed in its first megabyte is refused, naming it, with memory to spare under the cap.
TEST(CommandLine, AnEndlessReplayIsRefusedWithItsLineNumberInLittleMemory) {
    QTemporaryDir dir;
    const QString noLineFeed = dir.filePath(QStringLiteral("no-line-feed.session"));
    {
        QFile file(noLineFeed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# dorvik session 1\n0.1 rx 10");
        ASSERT_TRUE(file.resize(200 * 1024 * 1024));  // zeros from there on, none a line feed
    }
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    const struct {
        QString Session;
        QString Line;
    } cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("\"/dev/zero\": line 1: no line feed")},
        {noLineFeed, u'"' + noLineFeed + QStringLiteral("\": line 2: no line feed")},
    };
    constexpr rlim_t Cap = 256 * 1024 * 1024;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Session.toStdString());
        const TRun run =
            RunWithoutDisplay({QStringLiteral("--headless"), QStringLiteral("--replay"), c.Session,
                               QStringLiteral("--record-csv"), csv},
                              Cap);
        EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(c.Line)) << run.Err.toStdString();
    }
}

// A session from a pipe used to be read as "not a dorvik session": the file was opened twice
// and the first open took what the second needed. A FIFO hung.
TEST(CommandLine, ASessionFromAPipeOrAFifoConvertsAsFromItsFile) {
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("s.session"));
    WriteFile(session, TwoSamples);
    const QString fromFile = dir.filePath(QStringLiteral("file.csv"));
    const TRun direct = RunWithoutDisplay({QStringLiteral("--headless"), QStringLiteral("--replay"),
                                           session, QStringLiteral("--record-csv"), fromFile});
    ASSERT_EQ(direct.ExitCode, 0) << direct.Err.toStdString();
    const QByteArray expected = Contents(fromFile);
    ASSERT_EQ(expected.count('\n'), 3) << expected.toStdString();

    const QString fromPipe = dir.filePath(QStringLiteral("pipe.csv"));
    const TRun piped =
        RunInBash(QStringLiteral("\"$0\" --headless --replay <(cat '%1') --record-csv '%2'")
                      .arg(session, fromPipe));
    EXPECT_EQ(piped.ExitCode, 0) << piped.Err.toStdString();
    EXPECT_EQ(Contents(fromPipe), expected);

    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::thread writer([&fifo] { WriteFile(fifo, TwoSamples); });
    const QString fromFifo = dir.filePath(QStringLiteral("fifo.csv"));
    const TRun fed = RunWithoutDisplay({QStringLiteral("--headless"), QStringLiteral("--replay"),
                                        fifo, QStringLiteral("--record-csv"), fromFifo});
    writer.join();
    EXPECT_EQ(fed.ExitCode, 0) << fed.Err.toStdString();
    EXPECT_EQ(Contents(fromFifo), expected);
}

}  // namespace
