#pragma once

// The nine scale lists of the three strip charts, and the motion charts' "Grid On" boxes. Each
// list's value follows from the chosen entry alone and goes to its graph.

#include <QObject>
#include <cstdint>

#include "app/handlers/FormContext.h"

struct TControlPageWidgets;
struct TCommsPageWidgets;

struct TFormProbe;

class TGraphScaleHandlers : public QObject {
    Q_OBJECT
public:
    TGraphScaleHandlers(const TFormContext& context, const TControlPageWidgets& control,
                        const TCommsPageWidgets& comms);

    // Selects each list's start-up entry and applies it: for each graph the X scale, then
    // trace 1's scale, then trace 2's.
    void ApplyStartScales();

    void VelocityXScaleComboBoxChange();
    void RefVelocityScaleComboBoxChange();
    void VelocityScaleComboBoxChange();
    void PositionXScaleComboBoxChange();
    void RefPositionScaleComboBoxChange();
    void PositionScaleComboBoxChange();
    void CommsXScaleComboBoxChange();
    void Comms1ScaleComboBoxChange();
    void Comms2ScaleComboBoxChange();

private:
    friend struct TFormProbe;

    TFormContext C;
    const TControlPageWidgets& Control;
    const TCommsPageWidgets& Comms;
    // The values the lists last applied.
    double VelocityRefScale = 0, VelocityScale = 0, PositionRefScale = 0, PositionScale = 0;
    double Comms1Scale = 0, Comms2Scale = 0;
    int32_t VelocityPointCount = 0, PositionPointCount = 0, CommsPointCount = 0;
};
