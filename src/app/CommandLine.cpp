#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Refuse(const QString& error) {
    std::fprintf(stderr, "dorvik: %s\nTry 'dorvik --help' for more information.\n",
                 qPrintable(error));
    std::exit(1);
}

}  // namespace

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
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Try exactly this serial port instead of searching; repeat for more."),
        QStringLiteral("name"));
    const QCommandLineOption simulateOption(
        QStringLiteral("simulate"),
        QStringLiteral("Start a simulated rover on a pseudo-terminal and connect to it."));
    parser.addOptions({packetsOption, portOption, simulateOption});
    if (!parser.parse(QCoreApplication::arguments())) {
        Refuse(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        Refuse(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments()[0]));
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }

    TCommandLine commandLine;
    commandLine.ShowPacketsTab = parser.isSet(packetsOption);
    commandLine.Ports = parser.values(portOption);
    commandLine.Simulate = parser.isSet(simulateOption);
    return commandLine;
}
