/*
 * Shows what the coefficients in the G and H panels are predicted to do, and manages the profile
 * and motor model behind the prediction. Both are held by the shared predictor: opening a profile
 * sets one, opening or fitting a model sets the other, and the labels are then written again.
 * Edits, read-backs from the rover and the panels' show and hide events keep the labels current
 * between those steps. The fits need a profile first; opening a model does not.
 */
#include "app/handlers/PredictionHandlers.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/dialogs/Dialogs.h"
#include "app/window/CoefficientPanelWidgets.h"
#include "app/window/FrameWidgets.h"
#include "app/window/ModelWindow.h"
#include "files/NameValueNumbers.h"
#include "files/QuotedText.h"
#include "files/WholeFile.h"
#include "station/GroundStation.h"
#include "station/SessionRuns.h"
#include "tuning/MotorModelFile.h"
#include "tuning/RunFit.h"

namespace {

constexpr int LabelWidth = 140;

// A panel-like box beside a dialog panel, shown and hidden with it.
QLabel* NewPredictionLabel(QFrame* panel, const QString& name, bool left) {
    QWidget* parent = panel->parentWidget();
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(6);
    label->setWordWrap(true);
    label->setPalette(panel->palette());
    label->setAutoFillBackground(true);
    const QRect place = panel->geometry();
    // Both sides leave a gap of two pixels. A panel whose left edge is 150 gets its left label at
    // 8, covering 8 to 147. QRect's right() is the last pixel inside, so a panel covering 100 to
    // 299 gets its right label at 302, unless the parent's width forces it further left.
    const int x = left ? place.left() - LabelWidth - 2
                       : std::min(place.right() + 3, parent->width() - LabelWidth - 2);
    label->setGeometry(std::max(2, x), place.top(), LabelWidth, place.height());
    label->setAccessibleName(name == QLatin1String("GPredictionLabel")
                                 ? QStringLiteral("Predicted with G")
                                 : QStringLiteral("Predicted with H"));
    // isHidden() rather than isVisible(): before the window is first shown nothing is visible,
    // while isHidden() tells only whether the panel itself is hidden.
    label->setVisible(!panel->isHidden());
    return label;
}

// A profile's or a model's text, within their bound, or nothing with the reason in `error`.
std::optional<std::string> ReadText(const QString& path, QString& error) {
    QByteArray bytes;
    QString reason;
    // One byte more than the bound is asked for, so that a text over the bound can be told from
    // one that just fits.
    if (!ReadFileStart(path, qint64(MaxNameValueFileBytes) + 1, bytes, reason)) {
        error = QStringLiteral("Cannot read %1: %2").arg(QuotedText(path), reason);
        return std::nullopt;
    }
    return bytes.toStdString();
}

}  // namespace

TPredictionHandlers::TPredictionHandlers(const TFormContext& context, const TFrameWidgets& frame,
                                         const TCoefficientPanelWidgets& panels,
                                         TStepPredictor& predictor, const QString& profileFile,
                                         const QString& modelFile)
    : C(context),
      Frame(frame),
      Panels(panels),
      Predictor(predictor),
      GPredictionLabel(NewPredictionLabel(panels.GPanel, QStringLiteral("GPredictionLabel"), true)),
      HPredictionLabel(
          NewPredictionLabel(panels.HPanel, QStringLiteral("HPredictionLabel"), false)) {
    const TCoefficientPanelWidgets& p = Panels;
    // The labels are siblings of the panels, not children, so they do not appear and vanish with
    // them by themselves; eventFilter does that.
    p.GPanel->installEventFilter(this);
    p.HPanel->installEventFilter(this);
    // Typing changes only the label of the edit's own side, because the other side's prediction
    // uses the rover's values, not the text typed here.
    for (QLineEdit* edit : {p.b0Edit, p.b1Edit, p.a1Edit}) {
        connect(edit, &QLineEdit::textChanged, this,
                [this] { ShowPrediction(TCoefficientDialog::G); });
    }
    for (QLineEdit* edit : {p.d0Edit, p.d1Edit, p.c1Edit}) {
        connect(edit, &QLineEdit::textChanged, this,
                [this] { ShowPrediction(TCoefficientDialog::H); });
    }
    // Both labels are written again, since a value read back from one half is an input to the
    // other half's prediction. Indexes from 6 up belong to neither panel.
    connect(&C.Station.Rover, &TRoverModel::CoefficientReported, this, [this](int index) {
        if (index < 6) {
            ReadBack[size_t(index)] = true;
            ShowPredictions();
        }
    });

    Frame.MenuTuning->addSeparator();
    AddAction(QStringLiteral("&Fit Model to Runs"), QStringLiteral("TuningFitRuns"),
              &TPredictionHandlers::TuningFitRunsClick);
    AddAction(QStringLiteral("Open &Profile..."), QStringLiteral("TuningOpenProfile"),
              &TPredictionHandlers::TuningOpenProfileClick);
    AddAction(QStringLiteral("Open Mo&del..."), QStringLiteral("TuningOpenModel"),
              &TPredictionHandlers::TuningOpenModelClick);
    AddAction(QStringLiteral("&Fit Model to Session..."), QStringLiteral("TuningFitSession"),
              &TPredictionHandlers::TuningFitSessionClick);
    AddAction(QStringLiteral("&Model..."), QStringLiteral("TuningModel"),
              &TPredictionHandlers::TuningModelClick);

    QString error;
    // The model is tried only when the profile was loaded or none was named, so at most one
    // message appears and `error` holds the reason of the step that failed.
    if ((!profileFile.isEmpty() && !LoadProfile(profileFile, error)) ||
        (!modelFile.isEmpty() && !LoadModel(modelFile, error))) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"), error);
    }
    ShowPredictions();
}

QAction* TPredictionHandlers::AddAction(const QString& text, const QString& name,
                                        void (TPredictionHandlers::*click)()) {
    QAction* action = Frame.MenuTuning->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, click);
    return action;
}

// On failure the predictor and ProfileName stay as they were, so a bad file does not displace the
// profile in use. On success the labels are left alone: the caller must call ShowPredictions.
bool TPredictionHandlers::LoadProfile(const QString& path, QString& error) {
    const std::optional<std::string> text = ReadText(path, error);
    if (!text) {
        return false;
    }
    const TRoverProfileRead read = ReadRoverProfile(*text);
    if (!read.Profile) {
        error = QStringLiteral("%1: %2").arg(QuotedText(QFileInfo(path).fileName()),
                                             QString::fromStdString(read.Error));
        return false;
    }
    Predictor.SetProfile(*read.Profile);
    ProfileName = QFileInfo(path).fileName();
    return true;
}

void TPredictionHandlers::TuningOpenProfileClick() {
    // One dialog record serves profiles, models and sessions, so it is set whole before each use
    // and nothing remains from the previous one.
    FileDialog = {QStringLiteral("Open Profile"),
                  {},
                  QStringLiteral("profile"),
                  QStringLiteral("Rover profiles (*.profile)")};
    QString error;
    if (C.Dialogs.ExecuteOpen(C.Window, FileDialog) && !LoadProfile(FileDialog.FileName, error)) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"), error);
    }
    ShowPredictions();
}

bool TPredictionHandlers::LoadModel(const QString& path, QString& error) {
    const std::optional<std::string> text = ReadText(path, error);
    if (!text) {
        return false;
    }
    const TMotorModelRead read = ReadMotorModel(*text);
    if (!read.Model) {
        error = QStringLiteral("%1: %2").arg(QuotedText(QFileInfo(path).fileName()),
                                             QString::fromStdString(read.Error));
        return false;
    }
    // The refusal worked out from the model's stored error travels with the model, and the load
    // counts as successful either way. UseFit also writes the labels again, so callers need not.
    UseFit({read.Model, FitErrorRefusal(read.Model->ErrorPercent)});
    return true;
}

void TPredictionHandlers::TuningOpenModelClick() {
    FileDialog = {QStringLiteral("Open Model"),
                  {},
                  QStringLiteral("model"),
                  QStringLiteral("Motor models (*.model)")};
    QString error;
    if (C.Dialogs.ExecuteOpen(C.Window, FileDialog) && !LoadModel(FileDialog.FileName, error)) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"), error);
    }
}

// The fits dereference CurrentProfile(), so each must call this first and stop when it returns
// false.
bool TPredictionHandlers::HasProfile() {
    if (!Predictor.CurrentProfile()) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"),
                              QStringLiteral("No profile of the rover's arithmetic: open one "
                                             "first (Tuning > Open Profile...)."));
    }
    return Predictor.CurrentProfile().has_value();
}

void TPredictionHandlers::TuningFitRunsClick() {
    if (!HasProfile()) {
        return;
    }
    std::vector<TFitRun> runs;
    for (const TRun& run : C.Station.Runs.Runs()) {
        runs.push_back(FitRunOf(run));
    }
    // The result is taken up whatever it is, replacing the previous fit, and the Model window is
    // then opened on it. An empty list of runs is passed on as well.
    UseFit(FitMotorModel(*Predictor.CurrentProfile(), runs));
    TuningModelClick();
}

void TPredictionHandlers::TuningFitSessionClick() {
    if (!HasProfile()) {
        return;
    }
    FileDialog = {QStringLiteral("Fit Model to Session"),
                  {},
                  QStringLiteral("session"),
                  QStringLiteral("Sessions (*.session)")};
    if (!C.Dialogs.ExecuteOpen(C.Window, FileDialog)) {
        return;
    }
    std::vector<TFitRun> runs;
    QString error;
    // A session that cannot be read ends the command here, leaving the previous fit in place.
    if (!ReadSessionRuns(FileDialog.FileName, runs, error)) {
        C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"), error);
        return;
    }
    UseFit(FitMotorModel(*Predictor.CurrentProfile(), runs));
    TuningModelClick();
}

void TPredictionHandlers::TuningModelClick() {
    // The window is made at the first request and used again afterwards, being given the current
    // fit each time.
    if (ModelWindow == nullptr) {
        ModelWindow = new TModelWindow(C.Window);
    }
    ModelWindow->Show(Predictor.CurrentFit(), ProfileName);
}

// The predictor must have the new fit before the labels are written, as they take their text from
// it. The Model window is updated only while it is open; a closed one gets the current fit from
// TuningModelClick.
void TPredictionHandlers::UseFit(const TMotorFit& fit) {
    Predictor.SetFit(fit);
    if (ModelWindow != nullptr && ModelWindow->isVisible()) {
        ModelWindow->Show(fit, ProfileName);
    }
    ShowPredictions();
}

bool TPredictionHandlers::eventFilter(QObject* watched, QEvent* event) {
    // Sent when a panel is shown or hidden, whether or not its page is in view.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        const bool shown = event->type() == QEvent::ShowToParent;
        if (watched == Panels.GPanel) {
            GPredictionLabel->setVisible(shown);
            // Raised so that no sibling widget covers the label where they overlap.
            GPredictionLabel->raise();
        } else if (watched == Panels.HPanel) {
            HPredictionLabel->setVisible(shown);
            HPredictionLabel->raise();
        }
    }
    // The base class returns false, so the panel still receives its event.
    return QObject::eventFilter(watched, event);
}

void TPredictionHandlers::ShowPredictions() {
    ShowPrediction(TCoefficientDialog::G);
    ShowPrediction(TCoefficientDialog::H);
}

// `text` doubles as the stop flag: the predictor's own problem, an unread coefficient or an
// unusable edit fills it, which ends the loop, and the first message found is the one shown. As
// the indexes run upwards, H reports an unread G before it looks at its own edits, while G checks
// its own edits first.
void TPredictionHandlers::ShowPrediction(TCoefficientDialog dialog) {
    const TCoefficientPanelWidgets& p = Panels;
    const bool g = dialog == TCoefficientDialog::G;
    // The order must match the rover's coefficient indexes, CoefficientTable and ReadBack: 0 to 2
    // are G's, 3 to 5 are H's.
    QLineEdit* const edits[] = {p.b0Edit, p.b1Edit, p.a1Edit, p.d0Edit, p.d1Edit, p.c1Edit};
    TLoopCoefficients coefficients{};
    QString text = QString::fromStdString(Predictor.Problem());
    for (int i = 0; i < 6 && text.isEmpty(); ++i) {
        coefficients[size_t(i)] = C.Station.Rover.Coefficient(i);
        // For G, index 4 is on the other side, so it needs a read-back and keeps the rover's
        // value; index 1 is on its own side, so the value parsed from b1Edit replaces the rover's
        // below.
        if ((i < 3) != g && !ReadBack[size_t(i)]) {
            text = g ? QStringLiteral("H not read from the rover yet")
                     : QStringLiteral("G not read from the rover yet");
        } else if ((i < 3) == g) {
            const TCoefficientCheck check =
                CheckCoefficientText(CoefficientTable[size_t(i)], edits[i]->text().toStdString());
            if (!check.Value) {
                text = QStringLiteral("%1 is not a coefficient")
                           .arg(CoefficientTable[size_t(i)].Mirror);
            } else {
                coefficients[size_t(i)] = *check.Value;
            }
        }
    }
    // Reached without a message only when all six coefficients are filled in, so the predictor is
    // not asked about a partial set.
    if (text.isEmpty()) {
        text = QString::fromStdString(Predictor.Text(coefficients));
    }
    (g ? GPredictionLabel : HPredictionLabel)->setText(QStringLiteral("Predicted:\n") + text);
}
