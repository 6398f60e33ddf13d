#include "link/COMPort.h"

#include <QSerialPort>

TCOMPort::TCOMPort(StatusFunction showStatus) : StatusPanel(std::move(showStatus)) {}
TCOMPort::~TCOMPort() { Close(); }
bool TCOMPort::Open(const QString&, uint32_t) { return false; }
void TCOMPort::Close() { PortValid = false; }
bool TCOMPort::Read(uint8_t*) { return false; }
void TCOMPort::Write(const uint8_t*, uint32_t&) {}
bool TCOMPort::IsOpen() const { return PortValid; }
void TCOMPort::Release() {
    Released = true;
    Close();
}
void TCOMPort::ShowStatus(const QString& text) {
    if (StatusPanel) {
        StatusPanel(text);
    }
}
