// The rover's status and setup: replies and setup handlers.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::HandleRoverReply() {}

void TDorvikInterfaceForm::ShowControlModePanel() {}

void TDorvikInterfaceForm::PWMCheckBoxClick() {}

void TDorvikInterfaceForm::ControlModeComboBoxChange() {}

void TDorvikInterfaceForm::AutoModeCheckBoxClick() {}

void TDorvikInterfaceForm::RoverNameComboBoxChange() {}

void TDorvikInterfaceForm::SpecialLabelDblClick() {}

void TDorvikInterfaceForm::SemesterComboBoxChange() {}

void TDorvikInterfaceForm::ATDModeComboBoxChange() {}

void TDorvikInterfaceForm::CommsModeComboBoxChange() {}

void TDorvikInterfaceForm::MessageComboBoxChange() {}

