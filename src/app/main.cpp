// Program entry: the command line, the main window and the message loop.

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>
#include <exception>

#include "app/CommandLine.h"
#include "app/dialogs/KeepNoSettings.h"
#include "app/window/DorvikInterfaceForm.h"
#include "sim/RoverHost.h"
#include "station/Headless.h"

namespace {

const char* const ApplicationTitle = "Dorvik Interface V1.4";

// The window must already be shown, since its frame is not counted before that. An 800 by 600
// frame in a 1920 by 1040 area at the origin lands at (560, 220). Without a screen the window
// stays put.
void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

// The ports named on the command line, or the simulated rover's when one is asked for: false,
// with a line on standard error, when the simulated rover cannot start.
bool PortsToTry(const TCommandLine& commandLine, TRoverHost& rover, QStringList& ports) {
    ports = commandLine.Ports;
    if (!commandLine.Simulate) {
        return true;
    }
    std::string error;
    if (!rover.Start(&error)) {
        QTextStream(stderr) << "dorvik: cannot start the simulated rover: "
                            << QString::fromStdString(error) << '\n';
        return false;
    }
    // The simulated rover's port replaces any ports named on the command line.
    ports = QStringList{QString::fromStdString(rover.PortName())};
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral("(build " DORVIK_BUILD_VERSION ")"));
    const TCommandLine commandLine = ReadCommandLine(argc, argv);
    TRoverHostOptions simulated;
    TMotorOptions& motor = simulated.Rover.Motor;
    motor.FullSpeed = commandLine.MotorGain.value_or(motor.FullSpeed);
    motor.TimeConstant = commandLine.MotorTau.value_or(motor.TimeConstant);
    if (commandLine.Friction) {
        motor.SetFriction(*commandLine.Friction);
    }
    TRoverHost rover(simulated);

    if (commandLine.Headless) {
        QCoreApplication app(argc, argv);
        TRunOptions options = commandLine;
        if (!PortsToTry(commandLine, rover, options.Ports)) {
            return 1;
        }
        return RunHeadless(options);
    }

    QApplication app(argc, argv);
    KeepNoSettings();
    try {
        TFormOptions options{commandLine, commandLine.ShowPacketsTab};
        if (!PortsToTry(commandLine, rover, options.Ports)) {
            return 1;
        }
        // The session is opened once, by the window, and refused before the window shows: a
        // pipe read twice would lose what the first read took.
        TDorvikInterfaceForm form(options);
        if (!form.ReplayError().isEmpty()) {
            QTextStream(stderr) << "dorvik: " << form.ReplayError() << '\n';
            return 1;
        }
        form.show();
        CentreOnScreen(form);
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString::fromLatin1(ApplicationTitle),
                              QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
