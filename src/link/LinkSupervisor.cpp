// The link timer's tick: search, greet, receive and dispatch.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::ReceiveTimerTimer() {}

bool TDorvikInterfaceForm::ScanPorts() { return PortOpen; }

void TDorvikInterfaceForm::FindPortNames() {}

void TDorvikInterfaceForm::SetPortName(const QString&) {}

void TDorvikInterfaceForm::GreetRover() {}

void TDorvikInterfaceForm::ShowDetecting() {}

void TDorvikInterfaceForm::SetControlsEnabled(QWidget*, bool) {}

