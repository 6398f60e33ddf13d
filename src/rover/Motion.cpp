// Motion commands and telemetry.

#include "app/DorvikInterfaceForm.h"

void TDorvikInterfaceForm::PositionStartBtnClick() {}

void TDorvikInterfaceForm::PositionStopBtnClick() {}

void TDorvikInterfaceForm::VelocityTrackBarChange() {}

void TDorvikInterfaceForm::ResetPositionBtnClick() {}

void TDorvikInterfaceForm::HandleMotionTelemetry() {}

