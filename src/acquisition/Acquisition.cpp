// Acquisition start and stop, and the CSV save.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::AcquisitionStartBtnClick() {}

void TDorvikInterfaceForm::AcquisitionStopBtnClick() {}

void TDorvikInterfaceForm::SendPacketMode() {}

void TDorvikInterfaceForm::SaveAcquisitionBtnClick() {}

