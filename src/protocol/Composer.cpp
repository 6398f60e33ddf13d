// The packet composer of the Packets page.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::AutoCommandBoxChange() {}

void TDorvikInterfaceForm::AutoSendBtnClick() {}

void TDorvikInterfaceForm::ManSendBtnClick() {}

void TDorvikInterfaceForm::OneByteCheckBoxClick() {}

