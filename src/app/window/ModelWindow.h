#pragma once

// The Model view (Tuning > Model...), a window of its own: the fitted motor model's parameters
// and fit error, the runs it came from, or why there is no model to predict with.

#include <QWidget>

#include "tuning/MotorFit.h"

class QLabel;
class QListWidget;

class TModelWindow : public QWidget {
    Q_OBJECT
public:
    explicit TModelWindow(QWidget* parent);

    // Shows a fit's outcome and the profile it was made with.
    void Show(const TMotorFit& fit, const QString& profileName);

private:
    QLabel* ProfileLabel;
    QLabel* ParametersLabel;
    QLabel* RefusalLabel;
    QListWidget* RunsList;
};
