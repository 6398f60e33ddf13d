/*
 * Turns the program's arguments into a filled set of run options, or ends the process with a
 * message. Parsing comes first, then help and version, then each value is copied out and checked
 * against the options it needs or excludes. An empty string stands for an option that was not
 * given, and the combination checks rest on that. The first problem found ends the run with exit
 * code 1, so one message is printed even when several options are wrong. The comparison of file
 * paths comes last, when the paths it reads are filled in.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>

#include "files/QuotedText.h"
#include "files/SameFile.h"
#include "link/NetworkAddress.h"

namespace {

// 31,536,000 seconds, which still fits a 32-bit int.
constexpr int MaxSeconds = 365 * 24 * 3600;

// Does not return, so callers need no else branch and may rely on the refused condition being
// false afterwards. std::exit does not unwind the stack: destructors of the callers' local objects
// do not run.
[[noreturn]] void Refuse(const QString& error) {
    std::fprintf(stderr, "dorvik: %s\nTry 'dorvik --help' for more information.\n",
                 qPrintable(error));
    std::exit(1);
}

// An output that is an input or another output of the run would overwrite it, or both would
// overwrite each other: refused, whatever names lead to the one file.
void RefuseSharedFiles(const TCommandLine& commandLine) {
    // Path refers to the string inside the command line, so a row is valid only as long as that
    // object and copies nothing.
    struct TNamed {
        const char* Option;
        const QString& Path;
        bool Written;
    };
    // Written separates outputs from inputs. A new option that names a file needs a row here to
    // take part in the comparison; the order of the rows decides which of two outputs is named
    // first in the message.
    const TNamed files[] = {{"--replay", commandLine.ReplayFile, false},
                            {"--upload-coefficients", commandLine.CoefficientFile, false},
                            {"--record", commandLine.SessionFile, true},
                            {"--record-csv", commandLine.TelemetryFile, true},
                            {"--runs", commandLine.RunsFile, true},
                            {"--experiment", commandLine.ExperimentFile, false},
                            {"--results", commandLine.ResultsFile, true},
                            {"--save-runs", commandLine.SavedRunsFile, true}};
    for (const TNamed& written : files) {
        for (const TNamed& other : files) {
            // Skips a file against itself, rows that are not outputs, options not given, and a
            // pair of outputs already compared the other way round. With --record and --record-csv
            // on one file, the pair is caught when --record is the outer row. An input is compared
            // wherever it stands in the table, and two inputs may share a file.
            if (&other == &written || !written.Written || written.Path.isEmpty() ||
                other.Path.isEmpty() || (other.Written && &other < &written)) {
                continue;
            }
            if (IsSameFile(written.Path, other.Path)) {
                // One arg call with all four values replaces the markers in a single pass, so a
                // path that itself contains %3 is shown as it is.
                Refuse(QStringLiteral("%1 %2 is the file of %3 %4: choose another.")
                           .arg(QLatin1String(written.Option), QuotedText(written.Path),
                                QLatin1String(other.Option), QuotedText(other.Path)));
            }
        }
    }
}

}  // namespace

// The order of the checks decides which answer the operator sees: unknown options and stray
// arguments are refused even beside --help, while --help and --version win over any bad value or
// combination of known options.
TCommandLine ReadCommandLine(int argc, char* argv[]) {
    // A core application is enough to read the options; the window's application, which needs
    // a display, comes after.
    QCoreApplication reader(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Ground station of the Dorvik rover over its USB radio link."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption packetsOption(
        QStringLiteral("packets"),
        QStringLiteral("Show the engineering Packets page (composer and packet log)."));
    // The last argument, the value's name, is what makes an option take a value; options declared
    // without one, such as --packets, are plain switches.
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Try exactly this serial port (or a network port: tcp://HOST:PORT raw, "
                       "rfc2217://HOST:PORT with RFC 2217) instead of searching; repeat for "
                       "more."),
        QStringLiteral("name"));
    const QCommandLineOption simulateOption(
        QStringLiteral("simulate"),
        QStringLiteral("Start a simulated rover on a pseudo-terminal and connect to it."));
    const QCommandLineOption recordOption(
        QStringLiteral("record"),
        QStringLiteral("Record every byte read from and written to the port in this file."),
        QStringLiteral("file"));
    const QCommandLineOption recordCsvOption(
        QStringLiteral("record-csv"),
        QStringLiteral("Record the rover's telemetry in this CSV file."), QStringLiteral("file"));
    const QCommandLineOption replayOption(
        QStringLiteral("replay"),
        QStringLiteral("Play a recorded session instead of talking to the rover."),
        QStringLiteral("file"));
    const QCommandLineOption speedOption(
        QStringLiteral("speed"),
        QStringLiteral("Play the replay this many times faster than recorded (default 1)."),
        QStringLiteral("x"));
    const QCommandLineOption fromOption(
        QStringLiteral("from"),
        QStringLiteral("With --headless --replay, the rows and steps from this time (seconds "
                       "from the session's start) or marker's note on."),
        QStringLiteral("t"));
    const QCommandLineOption toOption(
        QStringLiteral("to"),
        QStringLiteral("With --headless --replay, the rows and steps up to this time or "
                       "marker's note."),
        QStringLiteral("t"));
    const QCommandLineOption headlessOption(
        QStringLiteral("headless"),
        QStringLiteral("Run without a window: find the rover, start an acquisition and record; "
                       "with --replay, convert the session to telemetry CSV or step figures."));
    const QCommandLineOption secondsOption(
        QStringLiteral("seconds"),
        QStringLiteral("Without a window, stop after this many seconds (default: on SIGINT or "
                       "SIGTERM)."),
        QStringLiteral("n"));
    const QCommandLineOption uploadOption(
        QStringLiteral("upload-coefficients"),
        QStringLiteral("Without a window, upload this coefficient set, read every coefficient "
                       "back and end: 0 when all match."),
        QStringLiteral("file"));
    const QCommandLineOption runsOption(
        QStringLiteral("runs"),
        QStringLiteral("With --headless and --replay, write the step figures of every step in "
                       "the session to this CSV file."),
        QStringLiteral("file"));

    const QCommandLineOption publishOption(
        QStringLiteral("publish"),
        QStringLiteral("Send every telemetry sample as a JSON datagram to udp://HOST:PORT (the "
                       "UDP server of PlotJuggler, for one)."),
        QStringLiteral("address"));
    const QCommandLineOption experimentOption(
        QStringLiteral("experiment"),
        QStringLiteral("Without a window, run this step experiment with the guard on and end: 0 "
                       "when every trial ran, 1 when it could not, 3 when the guard tripped."),
        QStringLiteral("file"));
    const QCommandLineOption resultsOption(
        QStringLiteral("results"),
        QStringLiteral("Write the experiment's results here, one CSV row per trial."),
        QStringLiteral("file"));
    const QCommandLineOption saveRunsOption(
        QStringLiteral("save-runs"),
        QStringLiteral("Save the experiment's trials, with their samples, as a runs file."),
        QStringLiteral("file"));
    // Further runs files may follow as bare arguments, which are accepted only when this option is
    // set.
    const QCommandLineOption fitOption(
        QStringLiteral("fit"),
        QStringLiteral("Without a window, fit a motor model to the runs of this runs file or "
                       "recorded session and of the files named after the options; needs "
                       "--profile and --model."),
        QStringLiteral("file"));
    const QCommandLineOption predictOption(
        QStringLiteral("predict"),
        QStringLiteral("Without a window, print the predicted step figures of this coefficient "
                       "set; needs --model and --profile."),
        QStringLiteral("set"));
    const QCommandLineOption profileOption(
        QStringLiteral("profile"),
        QStringLiteral("The profile of the rover's arithmetic, for --fit, --predict and the "
                       "coefficient dialogs' predictions."),
        QStringLiteral("file"));
    const QCommandLineOption modelOption(
        QStringLiteral("model"),
        QStringLiteral("The motor model that --fit writes and --predict reads; in the window, "
                       "the model the coefficient dialogs predict with."),
        QStringLiteral("file"));
    const QCommandLineOption motorGainOption(
        QStringLiteral("motor-gain"),
        QStringLiteral("With --simulate, the simulated motor's speed at full drive, counts/s."),
        QStringLiteral("counts"));
    const QCommandLineOption motorTauOption(
        QStringLiteral("motor-tau"),
        QStringLiteral("With --simulate, the simulated motor's time constant."),
        QStringLiteral("seconds"));
    const QCommandLineOption frictionOption(
        QStringLiteral("friction"),
        QStringLiteral("With --simulate, the simulated motor's sliding friction, a share of full "
                       "drive."),
        QStringLiteral("share"));
    // An option must be in this list before parse runs; otherwise it is refused as unknown.
    parser.addOptions({packetsOption,   portOption,      simulateOption,   recordOption,
                       recordCsvOption, replayOption,    speedOption,      fromOption,
                       toOption,        headlessOption,  secondsOption,    uploadOption,
                       runsOption,      publishOption,   experimentOption, resultsOption,
                       saveRunsOption,  fitOption,       predictOption,    profileOption,
                       modelOption,     motorGainOption, motorTauOption,   frictionOption});
    // What the operator typed is quoted (QuotedText): a control character in an argument does
    // not reach the terminal raw, and a huge argument is cut.
    if (!parser.parse(QCoreApplication::arguments())) {
        // Empty when parsing failed for another reason, such as a missing value; the parser's own
        // text then explains it. Of several unknown options only the first is named.
        const QStringList unknown = parser.unknownOptionNames();
        Refuse(unknown.isEmpty()
                   ? parser.errorText()
                   : QStringLiteral("Unknown option %1.").arg(QuotedText(unknown[0])));
    }
    if (!parser.positionalArguments().isEmpty() && !parser.isSet(fitOption)) {
        Refuse(QStringLiteral("Unexpected argument %1.")
                   .arg(QuotedText(parser.positionalArguments()[0])));
    }
    // parse, unlike process, only reads the arguments, so help and version have to be answered
    // here. showHelp ends the program with the given code.
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    // The name and version are static properties of the application, so the caller has to set them
    // before this function runs. Printing them here rather than through the parser leaves room for
    // the license line.
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\nLicense GPL-3.0-or-later\n",
                    qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        std::exit(0);
    }
    TCommandLine commandLine;
    commandLine.ShowPacketsTab = parser.isSet(packetsOption);
    // values keeps every --port in the order typed, whereas value, used for the single options,
    // returns the last one when an option is repeated.
    commandLine.Ports = parser.values(portOption);
    commandLine.Simulate = parser.isSet(simulateOption);
    commandLine.SessionFile = parser.value(recordOption);
    commandLine.TelemetryFile = parser.value(recordCsvOption);
    commandLine.ReplayFile = parser.value(replayOption);
    commandLine.Headless = parser.isSet(headlessOption);
    commandLine.CoefficientFile = parser.value(uploadOption);
    commandLine.RunsFile = parser.value(runsOption);
    // The step figures come from converting a recorded session, so both the windowless mode and a
    // replay file are required.
    if (!commandLine.RunsFile.isEmpty() &&
        (!commandLine.Headless || commandLine.ReplayFile.isEmpty())) {
        Refuse(QStringLiteral("--runs needs --headless and --replay."));
    }
    commandLine.PublishAddress = parser.value(publishOption);
    QString error;
    // Only names that look like network addresses are parsed; a plain serial port name passes
    // unchecked. The parsed address is not kept, since the option's text is what the run receives.
    for (const QString& port : commandLine.Ports) {
        if (IsNetworkName(port) && !ReadNetworkAddress(port, DeviceSchemes, error)) {
            Refuse(QStringLiteral("--port %1.").arg(error));
        }
    }
    if (!commandLine.PublishAddress.isEmpty() &&
        !ReadNetworkAddress(commandLine.PublishAddress, {QStringLiteral("udp")}, error)) {
        Refuse(QStringLiteral("--publish %1.").arg(error));
    }
    // No --port is demanded here: without one the rover is searched for. What is excluded is a
    // replay, which has no rover to upload to.
    if (!commandLine.CoefficientFile.isEmpty() &&
        (!commandLine.Headless || !commandLine.ReplayFile.isEmpty())) {
        Refuse(QStringLiteral("--upload-coefficients needs --headless and a port."));
    }
    // Applies to the windowless conversion only; a replay in the window together with --record
    // passes this check.
    if (commandLine.Headless && !commandLine.ReplayFile.isEmpty() &&
        !commandLine.SessionFile.isEmpty()) {
        Refuse(
            QStringLiteral("--record records a live run: a conversion (--headless --replay) "
                           "writes --record-csv only."));
    }
    if (!commandLine.CoefficientFile.isEmpty() && !commandLine.TelemetryFile.isEmpty()) {
        Refuse(
            QStringLiteral("--upload-coefficients has no telemetry to record: --record FILE "
                           "records the upload's session, --record-csv nothing."));
    }
    commandLine.ExperimentFile = parser.value(experimentOption);
    commandLine.ResultsFile = parser.value(resultsOption);
    commandLine.SavedRunsFile = parser.value(saveRunsOption);
    // Together with the next check this ties the two options: an experiment cannot run without a
    // results file, and a results file cannot be given without an experiment. --save-runs stays
    // optional.
    if (!commandLine.ExperimentFile.isEmpty() &&
        (!commandLine.Headless || !commandLine.ReplayFile.isEmpty() ||
         commandLine.ResultsFile.isEmpty())) {
        Refuse(QStringLiteral("--experiment needs --headless, a port and --results FILE."));
    }
    if (commandLine.ExperimentFile.isEmpty() &&
        (!commandLine.ResultsFile.isEmpty() || !commandLine.SavedRunsFile.isEmpty())) {
        Refuse(QStringLiteral("--results and --save-runs need --experiment."));
    }
    // The option's own values come first, then the bare arguments: --fit a --fit b c gives a, b,
    // c.
    commandLine.FitFiles = parser.values(fitOption) + parser.positionalArguments();
    commandLine.PredictFile = parser.value(predictOption);
    commandLine.ProfileFile = parser.value(profileOption);
    commandLine.ModelFile = parser.value(modelOption);
    if ((!commandLine.FitFiles.isEmpty() || !commandLine.PredictFile.isEmpty()) &&
        (!commandLine.Headless || commandLine.ModelFile.isEmpty())) {
        Refuse(QStringLiteral("--fit and --predict need --headless and --model FILE."));
    }
    // Leaves the optional empty when the option is absent, so the simulated motor keeps its
    // default. The value is stored before it is checked, which does no harm because a refusal ends
    // the program. Both bounds are allowed, and the negated range test also refuses nan, for which
    // every comparison is false.
    const auto motorValue = [&](const QCommandLineOption& option, double low, double high,
                                std::optional<double>& value) {
        if (!parser.isSet(option)) {
            return;
        }
        bool number = false;
        value = parser.value(option).toDouble(&number);
        if (!number || !(*value >= low && *value <= high) || !commandLine.Simulate) {
            // Fixed notation with the shortest exact digits prints the bounds as people type them:
            // 1000000 instead of 1e+06, and 0.005 without trailing zeros.
            Refuse(QStringLiteral("--%1 needs --simulate and a number from %2 to %3.")
                       .arg(option.names().front(),
                            QString::number(low, 'f', QLocale::FloatingPointShortest),
                            QString::number(high, 'f', QLocale::FloatingPointShortest)));
        }
    };
    motorValue(motorGainOption, 100, 1e6, commandLine.MotorGain);
    motorValue(motorTauOption, 0.005, 10, commandLine.MotorTau);
    motorValue(frictionOption, 0, 0.5, commandLine.Friction);
    // Tests isSet rather than an empty value, so an empty --speed is refused as no number instead
    // of being ignored. When the option is absent, the default speed stays.
    if (parser.isSet(speedOption)) {
        bool number = false;
        commandLine.Speed = parser.value(speedOption).toDouble(&number);
        // Written as a negation so that nan, which is not above 0 either, is refused along with
        // zero and negative numbers.
        if (!number || !(commandLine.Speed > 0)) {
            Refuse(QStringLiteral("--speed needs a number above 0."));
        }
        if (commandLine.ReplayFile.isEmpty()) {
            Refuse(QStringLiteral("--speed needs --replay."));
        }
    }
    if (parser.isSet(secondsOption)) {
        bool number = false;
        commandLine.Seconds = parser.value(secondsOption).toDouble(&number);
        // inf, nan and the like are numbers to toDouble, not times to stop at.
        if (!number || !(commandLine.Seconds > 0) || !(commandLine.Seconds <= MaxSeconds)) {
            Refuse(QStringLiteral("--seconds needs a number of seconds above 0, at most %1 "
                                  "(a year).")
                       .arg(MaxSeconds));
        }
        if (!commandLine.Headless) {
            Refuse(QStringLiteral("--seconds needs --headless."));
        }
    }
    // Kept as typed, because each may be a time or a marker's note; neither is interpreted here.
    commandLine.From = parser.value(fromOption);
    commandLine.To = parser.value(toOption);
    if ((parser.isSet(fromOption) || parser.isSet(toOption)) &&
        (!commandLine.Headless || commandLine.ReplayFile.isEmpty())) {
        Refuse(QStringLiteral("--from and --to need --headless and --replay."));
    }
    // A replay takes the place of the rover, so any source of a live link contradicts it, with or
    // without a window.
    if (!commandLine.ReplayFile.isEmpty() &&
        (commandLine.Simulate || !commandLine.Ports.isEmpty())) {
        Refuse(QStringLiteral("--replay plays a recorded session: no --port or --simulate."));
    }
    // Runs after the combination checks, so options that do not belong together are reported as
    // such before their paths are compared.
    RefuseSharedFiles(commandLine);
    // The core application ends with this scope, which lets the caller create its own: Qt allows
    // one application object at a time.
    return commandLine;
}
