// The three graphs and their nine scale lists.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::CreateGraphs() {}

void TDorvikInterfaceForm::VelocityXScaleComboBoxChange() {}

void TDorvikInterfaceForm::RefVelocityScaleComboBoxChange() {}

void TDorvikInterfaceForm::VelocityScaleComboBoxChange() {}

void TDorvikInterfaceForm::PositionXScaleComboBoxChange() {}

void TDorvikInterfaceForm::RefPositionScaleComboBoxChange() {}

void TDorvikInterfaceForm::PositionScaleComboBoxChange() {}

void TDorvikInterfaceForm::CommsXScaleComboBoxChange() {}

void TDorvikInterfaceForm::Comms1ScaleComboBoxChange() {}

void TDorvikInterfaceForm::Comms2ScaleComboBoxChange() {}

