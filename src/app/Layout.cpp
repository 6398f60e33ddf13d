// The window's controls and their handler bindings.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::BuildLayout() {}

void TDorvikInterfaceForm::BindHandlers() {}

