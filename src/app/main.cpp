// Program entry: the command line, the main window and the message loop.

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>
#include <exception>

#include "app/CommandLine.h"
#include "app/DorvikInterfaceForm.h"
#include "app/KeepNoSettings.h"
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
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral("(build " DORVIK_BUILD_VERSION ")"));
    const TCommandLine commandLine = ReadCommandLine(argc, argv);

    QApplication app(argc, argv);
    KeepNoSettings();
    try {
        TFormOptions options;
        options.ShowPacketsTab = commandLine.ShowPacketsTab;
        options.Ports = commandLine.Ports;

        TRoverHost rover;
        if (commandLine.Simulate) {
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
