// Receiver telemetry and the comms graph.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::HandleReceiverTelemetry() {}

void TDorvikInterfaceForm::RedrawCommsGraph() {}

void TDorvikInterfaceForm::CommsGridCheckBoxClick() {}

void TDorvikInterfaceForm::CommsGraphCheckBoxClick() {}

