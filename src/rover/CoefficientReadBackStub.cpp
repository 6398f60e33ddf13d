// Placeholder until the coefficient dialogs provide the read-back handler; removed at merge.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::HandleCoefficientReadBack() {}
