/*
 * Shows the outcome of a motor fit in a separate window that is built once and refilled by each
 * call of Show. The constructor only creates and stacks the controls; Show sets every text and
 * rebuilds the list of runs, so nothing of an earlier fit remains. A fit without a model leaves
 * the parameters and the list empty.
 */
#include "app/window/ModelWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "tuning/MotorModelFile.h"

namespace {
QLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Lets the user select and copy the figures or the refusal.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}
}  // namespace

TModelWindow::TModelWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      ProfileLabel(NewLabel(this, "ModelProfileLabel")),
      ParametersLabel(NewLabel(this, "ModelParametersLabel")),
      RefusalLabel(NewLabel(this, "ModelRefusalLabel")),
      RunsList(new QListWidget(this)) {
    setObjectName(QStringLiteral("ModelWindow"));
    setWindowTitle(QStringLiteral("Motor Model"));
    RunsList->setObjectName(QStringLiteral("ModelRunsList"));
    auto* runsCaption = new QLabel(QStringLiteral("Fitted on these runs:"), this);
    runsCaption->setBuddy(RunsList);
    auto* column = new QVBoxLayout(this);
    column->addWidget(ProfileLabel);
    column->addWidget(ParametersLabel);
    column->addWidget(RefusalLabel);
    column->addWidget(runsCaption);
    // The only stretch in the column, so the list takes the extra height when the window grows.
    column->addWidget(RunsList, 1);
    resize(340, 360);
}

void TModelWindow::Show(const TMotorFit& fit, const QString& profileName) {
    ProfileLabel->setText(profileName.isEmpty() ? QStringLiteral("Profile: none")
                                                : QStringLiteral("Profile: %1").arg(profileName));
    ParametersLabel->setText(fit.Model ? QString::fromStdString(FittedModelSummary(*fit.Model))
                                       : QString());
    RefusalLabel->setText(QString::fromStdString(fit.Refusal));
    // A hidden widget takes no room in the layout, so an empty refusal leaves no gap.
    RefusalLabel->setVisible(!fit.Refusal.empty());
    RunsList->clear();
    if (fit.Model) {
        for (const std::string& run : fit.Model->Runs) {
            RunsList->addItem(QString::fromStdString(run));
        }
    }
    // Also serves a window that is already open, which raise() then brings to the front.
    show();
    raise();
}
