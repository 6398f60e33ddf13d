// Controller and receiver coefficient dialogs.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::GBtnClick() {}

void TDorvikInterfaceForm::HBtnClick() {}

void TDorvikInterfaceForm::PBtnClick() {}

void TDorvikInterfaceForm::LBtnClick() {}

void TDorvikInterfaceForm::PSBtnClick() {}

void TDorvikInterfaceForm::R1BtnClick() {}

void TDorvikInterfaceForm::R2BtnClick() {}

void TDorvikInterfaceForm::GOkBtnClick() {}

void TDorvikInterfaceForm::GCancelBtnClick() {}

void TDorvikInterfaceForm::HOkBtnClick() {}

void TDorvikInterfaceForm::HCancelBtnClick() {}

void TDorvikInterfaceForm::POkBtnClick() {}

void TDorvikInterfaceForm::PCancelBtnClick() {}

void TDorvikInterfaceForm::LOkBtnClick() {}

void TDorvikInterfaceForm::LCancelBtnClick() {}

void TDorvikInterfaceForm::PhiOkBtnClick() {}

void TDorvikInterfaceForm::PhiCancelBtnClick() {}

void TDorvikInterfaceForm::R1OkBtnClick() {}

void TDorvikInterfaceForm::R1CancelBtnClick() {}

void TDorvikInterfaceForm::R2OkBtnClick() {}

void TDorvikInterfaceForm::R2CancelBtnClick() {}

void TDorvikInterfaceForm::PLLBtnClick() {}

void TDorvikInterfaceForm::DemodBtnClick() {}

void TDorvikInterfaceForm::PLLRetBtnClick() {}

