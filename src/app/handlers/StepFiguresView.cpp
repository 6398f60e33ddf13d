#include "app/handlers/StepFiguresView.h"

#include <QLabel>

#include "app/window/FormWidgets.h"
#include "station/GroundStation.h"

TStepFiguresView::TStepFiguresView(const TFormContext& context,
                                   const TControlPageWidgets& control) {
    connect(&context.Station.Acquisition, &TAcquisition::StepMeasured, this,
            [velocity = control.VelocityStepLabel, position = control.PositionStepLabel](
                bool isVelocity, const TStepResponse& figures) {
                (isVelocity ? velocity : position)
                    ->setText(QString::fromStdString(StepResponseText(figures)));
            });
}
