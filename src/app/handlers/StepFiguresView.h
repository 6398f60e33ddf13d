#pragma once

// The step-response figures beside the motion charts, updated by every triggered capture.

#include <QObject>

#include "app/handlers/FormContext.h"

class TStepFiguresView : public QObject {
    Q_OBJECT
public:
    explicit TStepFiguresView(const TFormContext& context);
};
