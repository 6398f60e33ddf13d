// The packet log of the Packets page and its dump to a file.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::AddPacketLogRow() {}

void TDorvikInterfaceForm::ClearCommsBtnClick() {}

void TDorvikInterfaceForm::DumpBtnClick() {}

void TDorvikInterfaceForm::PageControlChange() {}

