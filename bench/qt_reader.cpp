// The least a Qt program with a window does to read a serial port: an empty window shown, and
// the port's bytes read on readyRead and dropped. Beside the program (`side_by_side --reader
// build/bench/qt_reader`) it shows what the event loop and the kernel cost per wake-up before
// anything is shown.
//
//   qt_reader PORT

#include <QApplication>
#include <QSerialPort>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qt_reader PORT\n");
        return 2;
    }
    QSerialPort port(QString::fromLocal8Bit(argv[1]));
    if (!port.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qt_reader: %s\n", qPrintable(port.errorString()));
        return 1;
    }
    QObject::connect(&port, &QSerialPort::readyRead, [&port] { port.readAll(); });
    QObject::connect(&port, &QSerialPort::errorOccurred,
                     [&application](QSerialPort::SerialPortError error) {
                         if (error == QSerialPort::ResourceError) {
                             application.quit();
                         }
                     });
    QWidget window;
    window.resize(300, 200);
    window.show();
    return application.exec();
}
