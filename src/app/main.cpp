// Program entry: the command line, the main window and the message loop.

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>
#include <exception>

#include "app/DorvikInterfaceForm.h"
#include "sim/RoverHost.h"

namespace {

const char* const ApplicationTitle = "Dorvik Interface V1.4";

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral("(build " DORVIK_BUILD_VERSION ")"));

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
    parser.process(app);

    try {
        TFormOptions options;
        options.ShowPacketsTab = parser.isSet(packetsOption);
        options.Ports = parser.values(portOption);

        TRoverHost rover;
        if (parser.isSet(simulateOption)) {
            std::string error;
            if (!rover.Start(&error)) {
                QTextStream(stderr)
                    << "dorvik: cannot start the simulated rover: " << QString::fromStdString(error)
                    << '\n';
                return 1;
            }
            options.Ports = QStringList{QString::fromStdString(rover.PortName())};
        }

        TDorvikInterfaceForm form(options);
        form.show();
        CentreOnScreen(form);
        app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString::fromLatin1(ApplicationTitle),
                              QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
