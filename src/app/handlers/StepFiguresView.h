#pragma once

// The step-response figures beside the motion charts, updated by every triggered capture.

#include <QObject>

#include "app/handlers/FormContext.h"

struct TControlPageWidgets;

class TStepFiguresView : public QObject {
    Q_OBJECT
public:
    TStepFiguresView(const TFormContext& context, const TControlPageWidgets& control);
};
