#pragma once

// The motors in the window: Start and Stop in the velocity and position views, the pulse
// width's track bar and the position reset; and the four telemetry value labels.

#include <QObject>
#include <array>
#include <cstdint>
#include <optional>

#include "app/handlers/FormContext.h"

struct TControlPageWidgets;

class TMotionHandlers : public QObject {
    Q_OBJECT
public:
    TMotionHandlers(const TFormContext& context, const TControlPageWidgets& control);

    // Shared by the Start buttons of the velocity and position views.
    void PositionStartBtnClick();
    // Shared by the Stop buttons of both views.
    void PositionStopBtnClick();
    void VelocityTrackBarChange();
    void ResetPositionBtnClick();

private:
    void ShowValues();
    void ShowMotorsRunning(bool on);

    TFormContext C;
    const TControlPageWidgets& Control;
    std::array<std::optional<int16_t>, 4> UnshownValues;  // by TMotionQuantity, newest only
};
