#pragma once

// The rover's status and setup in the window: the replies that keep the "Rover Info" and
// "Rover Setup" controls in step with the rover, the handlers that change its settings, the
// Control page's view for its control mode, and the title's hidden double click.

#include <QObject>

#include "app/handlers/FormContext.h"

struct TFrameWidgets;
struct TLeftColumnWidgets;
struct TControlPageWidgets;
struct TPacketsPageWidgets;

class TRoverSetupHandlers : public QObject {
    Q_OBJECT
public:
    TRoverSetupHandlers(const TFormContext& context, const TFrameWidgets& frame,
                        const TLeftColumnWidgets& left, const TControlPageWidgets& control,
                        const TPacketsPageWidgets& packets);

    // Brings the Control page's view for the chosen control mode to the front, without
    // changing the page the operator is looking at.
    void ShowControlModePanel();

    void PWMCheckBoxClick();
    void ControlModeComboBoxChange();
    void AutoModeCheckBoxClick();
    void RoverNameComboBoxChange();
    void SpecialLabelDblClick();
    void SemesterComboBoxChange();
    void ATDModeComboBoxChange();
    void CommsModeComboBoxChange();
    void MessageComboBoxChange();

private:
    void Bind();
    void ListenToRover();
    bool RoverDetected() const;
    void ShowPacketMode(int parameter1, bool synchronous);
    void ShowRoverNumber(int number);

    TFormContext C;
    const TFrameWidgets& Frame;
    const TLeftColumnWidgets& Left;
    const TControlPageWidgets& Control;
    const TPacketsPageWidgets& Packets;
};
