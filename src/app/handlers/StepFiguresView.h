#pragma once

// The step-response figures beside the motion charts: each capture of the graph the control
// mode steps shows its figures; the other graph's box says that the mode does not step it.

#include <QObject>
#include <array>

#include "acquisition/Capture.h"
#include "app/handlers/FormContext.h"

class QLabel;
struct TControlPageWidgets;

class TStepFiguresView : public QObject {
    Q_OBJECT
public:
    TStepFiguresView(const TFormContext& context, const TControlPageWidgets& control);

private:
    void ShowControlMode(int mode);
    void ShowNoCapture();
    QLabel* Box(TMotionGraph graph) const { return Boxes[size_t(graph)]; }

    std::array<QLabel*, 2> Boxes;  // by TMotionGraph
    std::array<bool, 2> SaysNotStepped = {};
};
