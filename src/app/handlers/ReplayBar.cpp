#include "app/handlers/ReplayBar.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/Capture.h"
#include "app/dialogs/Dialogs.h"
#include "app/handlers/ReplayCsvExport.h"
#include "app/handlers/ReplayedFile.h"
#include "app/widgets/MarkerSlider.h"
#include "app/window/FormWidgets.h"
#include "files/QuotedText.h"
#include "recording/ReplayPort.h"
#include "station/GroundStation.h"
#include "station/SessionConversion.h"

namespace {

using std::chrono::microseconds;

constexpr microseconds OneSecond{1'000'000};
// A marker this close to the time shown counts as the one the replay stands at.
constexpr microseconds MarkerNearby{50'000};

// A time as the slider's units (tenths of a second), and back.
int64_t SliderUnits(microseconds time) {
    return time.count() * TReplayBarWidgets::SliderUnitsPerSecond / OneSecond.count();
}
microseconds SliderTime(int units) {
    return microseconds(int64_t(units) * OneSecond.count() /
                        TReplayBarWidgets::SliderUnitsPerSecond);
}

QString SecondsText(microseconds time, int decimals = 1) {
    return QString::number(double(time.count()) / 1e6, 'f', decimals);
}

// A control that takes typed keys for itself: the replay's keys leave it alone.
bool TakesText(const QWidget* focus) {
    if (focus == nullptr) {
        return false;
    }
    if (const auto* list = qobject_cast<const QComboBox*>(focus)) {
        return list->isEditable();
    }
    return qobject_cast<const QLineEdit*>(focus) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(focus) != nullptr ||
           qobject_cast<const QTextEdit*>(focus) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

}  // namespace

TReplayBar::TReplayBar(const TFormContext& context, TFrameWidgets& frame, QMainWindow& window,
                       TReplayPort& replay)
    : C(context),
      Frame(frame),
      MainWindow(window),
      Replay(replay),
      Seekable(QFileInfo(replay.Path()).isFile()) {
    Build(window);
    ConnectControls();
    CsvExport = new TReplayCsvExport(C, *ExportCsvBtn, this);
    Refresh = new QTimer(this);
    Refresh->setInterval(100);
    connect(Refresh, &QTimer::timeout, this, [this] {
        ReleasePictureWhenSettled();
        ShowPosition();
    });
    Refresh->start();
    qApp->installEventFilter(this);
    // A move back in time plays the session again from its start: the charts, the telemetry's
    // values and the runs start anew with it, out of sight until it has caught up.
    connect(&Replay.Player(), &TSessionPlayer::Restarted, this, [this] {
        HoldPicture();
        C.Station.Acquisition.ClearCharts();
        C.Station.Rover.ForgetTelemetry();
        C.Station.Runs.ForgetCaptures();
    });
    connect(&C.Station.Supervisor, &TLinkSupervisor::TickEnded, this,
            &TReplayBar::ReleasePictureWhenSettled);
    connect(Frame.PageControl, &QTabWidget::currentChanged, this, &TReplayBar::StepByChartsInView);
    connect(&C.Station.Rover, &TRoverModel::ControlModeReported, this,
            &TReplayBar::StepByChartsInView);
    StepByChartsInView();
    StartIndex();
    ShowPosition();
}

// A step goes from one sample of the charts in view to the next: in position control the
// velocity chart lies hidden under the position chart, and the Comms page shows the receiver.
void TReplayBar::StepByChartsInView() {
    const QWidget* page = Frame.PageControl->currentWidget();
    const std::optional<TMotionGraph> stepped = SteppedGraph(C.Station.Rover.ControlMode());
    TSampleReads::TKinds kinds;
    if (page == Frame.CommsTab) {
        kinds = {false, false, true};
    } else if (page != Frame.PacketsTab) {
        kinds = {stepped != TMotionGraph::Position, stepped != TMotionGraph::Velocity, false};
    }
    Replay.Player().StepBy(kinds);
}

TReplayBar::~TReplayBar() = default;

void TReplayBar::ConnectControls() {
    using B = TReplayBar;
    connect(PlayBtn, &QPushButton::clicked, this, &B::PlayBtnClick);
    connect(StepBackBtn, &QPushButton::clicked, this, &B::StepBackBtnClick);
    connect(StepForwardBtn, &QPushButton::clicked, this, &B::StepForwardBtnClick);
    connect(PreviousMarkerBtn, &QPushButton::clicked, this, &B::PreviousMarkerBtnClick);
    connect(NextMarkerBtn, &QPushButton::clicked, this, &B::NextMarkerBtnClick);
    connect(ExportPngBtn, &QPushButton::clicked, this, &B::ExportPngBtnClick);
    connect(ExportCsvBtn, &QPushButton::clicked, this, &B::ExportCsvBtnClick);
    connect(SpeedBox, &QComboBox::activated, this, &B::ChooseSpeed);
    connect(SpeedBox->lineEdit(), &QLineEdit::editingFinished, this, &B::ChooseSpeed);
    connect(TimeEdit, &QLineEdit::returnPressed, this, &B::TypeTime);
    connect(TimeSlider, &QSlider::sliderReleased, this,
            [this] { SeekTo(SliderTime(TimeSlider->value())); });
    // A click beside the handle or a wheel turn moves it a page: the replay follows.
    connect(TimeSlider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove) {
            QTimer::singleShot(0, this, [this] { SeekTo(SliderTime(TimeSlider->value())); });
        }
    });
    connect(MarkerList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && size_t(index) < Found.Markers.size()) {
            SeekTo(Found.Markers[size_t(index)].Time);
        }
    });
    SpeedBox->setCurrentText(ReplaySpeedText(Replay.Player().Speed()));
}

// The index is read on a thread of its own, so that an hour's session does not hold the
// window; the slider and the markers come when it is done.
void TReplayBar::StartIndex() {
    const bool seekable = Seekable;
    for (QWidget* control :
         std::initializer_list<QWidget*>{TimeSlider, TimeEdit, StepBackBtn, PreviousMarkerBtn,
                                         NextMarkerBtn, MarkerList, ExportCsvBtn}) {
        control->setEnabled(false);
        if (!seekable) {
            control->setToolTip(
                QStringLiteral("A session from a pipe is read once: it plays "
                               "on and moves forward, but cannot go back."));
        }
    }
    LengthLabel->setText(seekable ? QStringLiteral("/ ...") : QString());
    if (!seekable) {
        TimeEdit->setEnabled(true);
        TimeEdit->setToolTip(
            QStringLiteral("The replay's time in seconds: type a later one and "
                           "Enter (a session from a pipe moves forward only)"));
        return;
    }
    connect(&IndexReader, &TSessionIndexThread::Ready, this, &TReplayBar::TakeIndex);
    IndexReader.Start(Replay.Path());
}

void TReplayBar::TakeIndex(const TSessionIndex& index) {
    Found = index;
    Indexed = true;
    const int units = int(std::min<int64_t>(SliderUnits(Found.Duration) + 1, INT32_MAX));
    TimeSlider->setRange(0, units);
    std::vector<int> marks;
    MarkerList->clear();
    for (size_t i = 0; i < Found.Markers.size(); ++i) {
        const TSessionMarker& marker = Found.Markers[i];
        marks.push_back(int(SliderUnits(marker.Time)));
        const QString note = marker.Note.isEmpty() ? QStringLiteral("marker") : marker.Note;
        MarkerList->addItem(
            QStringLiteral("%1. %2 s %3").arg(i + 1).arg(SecondsText(marker.Time), note));
        MarkerList->setItemData(int(i), marker.Note.isEmpty() ? QString() : marker.Note,
                                Qt::ToolTipRole);
    }
    TimeSlider->SetMarks(std::move(marks));
    LengthLabel->setText(QStringLiteral("/ %1 s").arg(SecondsText(Found.Duration)));
    LengthLabel->setToolTip(
        Found.Error.isEmpty()
            ? QString()
            : QStringLiteral("The session can be played up to a line that cannot be read: %1")
                  .arg(Found.Error));
    for (QWidget* control :
         std::initializer_list<QWidget*>{TimeSlider, TimeEdit, StepBackBtn, ExportCsvBtn}) {
        control->setEnabled(true);
    }
    const bool markers = !Found.Markers.empty();
    for (QWidget* control :
         std::initializer_list<QWidget*>{PreviousMarkerBtn, NextMarkerBtn, MarkerList}) {
        control->setEnabled(markers);
    }
    if (!markers) {
        MarkerList->addItem(QStringLiteral("no markers"));
    }
    ShowPosition();
}

// The window keeps the picture of where the replay was, rather than the lost link and the
// charts filling again or racing on, until the move has caught up.
void TReplayBar::HoldPicture() {
    if (!HeldSince.isValid()) {
        MainWindow.centralWidget()->setUpdatesEnabled(false);
        MainWindow.statusBar()->setUpdatesEnabled(false);
    }
    HeldSince.start();
}

// Caught up: everything delivered has been taken and no tick is under way; or, when the
// play goes on and its bytes keep coming, a little after the catching up.
void TReplayBar::ReleasePictureWhenSettled() {
    if (!HeldSince.isValid() || Replay.Player().IsCatchingUp() || C.Station.Supervisor.Ticking()) {
        return;
    }
    if (Replay.HasBytesWaiting() && HeldSince.elapsed() < MaxPictureHoldMs) {
        return;
    }
    HeldSince.invalidate();
    MainWindow.centralWidget()->setUpdatesEnabled(true);
    MainWindow.statusBar()->setUpdatesEnabled(true);
}

void TReplayBar::ShowPosition() {
    const TSessionPlayer& player = Replay.Player();
    const microseconds now = player.Position();
    PlayBtn->setText(player.IsPaused() || player.IsFinished() ? QStringLiteral("Play")
                                                              : QStringLiteral("Pause"));
    if (!TimeSlider->isSliderDown()) {
        const QSignalBlocker quiet(TimeSlider);
        TimeSlider->setValue(int(SliderUnits(now)));
    }
    if (!TimeEdit->hasFocus()) {
        TimeEdit->setText(SecondsText(now, 3));  // a step of a sample is milliseconds
    }
    // The list names the marker the replay last passed.
    const auto passed = std::find_if(Found.Markers.rbegin(), Found.Markers.rend(),
                                     [now](const TSessionMarker& m) { return m.Time <= now; });
    if (passed != Found.Markers.rend() && !MarkerList->view()->isVisible()) {
        MarkerList->setCurrentIndex(int(Found.Markers.rend() - passed) - 1);
    }
}

void TReplayBar::PlayBtnClick() {
    TSessionPlayer& player = Replay.Player();
    if (player.IsFinished()) {
        SeekTo(microseconds(0));
        player.Resume();
    } else if (player.IsPaused()) {
        player.Resume();
    } else {
        player.Pause();
    }
    ShowPosition();
}

void TReplayBar::StepForwardBtnClick() {
    Replay.Player().StepForward();
    ShowPosition();
}

// A step back reads the session again from its start: not for a pipe.
void TReplayBar::StepBackBtnClick() {
    if (!Seekable) {
        return;
    }
    QString error;
    if (!Replay.Player().StepBack(error)) {
        ShowError(error);
    }
    ShowPosition();
}

// A session from a pipe is read once: it moves forward only.
void TReplayBar::SeekTo(microseconds time) {
    TSessionPlayer& player = Replay.Player();
    if (!Seekable && time < player.Position()) {
        return;
    }
    const microseconds end = Indexed ? Found.Duration : time;
    QString error;
    if (!player.Seek(std::clamp(time, microseconds(0), std::max(end, microseconds(0))), error)) {
        ShowError(error);
    } else if (player.IsCatchingUp()) {
        HoldPicture();
    }
    ShowPosition();
}

void TReplayBar::PreviousMarkerBtnClick() {
    const microseconds now = Replay.Player().Position();
    for (auto marker = Found.Markers.rbegin(); marker != Found.Markers.rend(); ++marker) {
        if (marker->Time < now - MarkerNearby) {
            SeekTo(marker->Time);
            return;
        }
    }
}

void TReplayBar::NextMarkerBtnClick() {
    const microseconds now = Replay.Player().Position();
    for (const TSessionMarker& marker : Found.Markers) {
        if (marker.Time > now + MarkerNearby) {
            SeekTo(marker.Time);
            return;
        }
    }
}

void TReplayBar::ChooseSpeed() {
    QString text = SpeedBox->currentText().trimmed();
    if (text.endsWith(QLatin1Char('x'))) {
        text.chop(1);
    }
    bool number = false;
    const double speed = text.toDouble(&number);
    if (number && speed > 0) {
        Replay.Player().SetSpeed(speed);
    }
    const QSignalBlocker quiet(SpeedBox);
    SpeedBox->setCurrentText(ReplaySpeedText(Replay.Player().Speed()));
}

void TReplayBar::TypeTime() {
    bool number = false;
    const double seconds = TimeEdit->text().trimmed().toDouble(&number);
    TimeEdit->clearFocus();
    if (number) {
        SeekTo(microseconds(int64_t(std::llround(seconds * 1e6))));
    }
    ShowPosition();
}

void TReplayBar::ShowError(const QString& text) {
    C.Dialogs.ShowMessage(C.Window, QStringLiteral("Replay"), text);
}

std::chrono::microseconds TReplayBar::VisibleSpan() const {
    TAcquisition& acquisition = C.Station.Acquisition;
    const bool comms = Frame.PageControl->currentWidget() == Frame.CommsTab;
    const double seconds = comms ? acquisition.CommsGraph().TimeSpan
                                 : std::max(acquisition.VelocityGraph().TimeSpan,
                                            acquisition.PositionGraph().TimeSpan);
    return microseconds(int64_t(seconds * 1e6));
}

void TReplayBar::ExportPngBtnClick() {
    TSaveDialog& dialog = PictureDialog;
    dialog.FileName.clear();
    if (!C.Dialogs.ExecuteSave(C.Window, dialog)) {
        return;
    }
    const QString refusal = ReplayedFileRefusal(dialog.FileName, Replay.Path());
    if (!refusal.isEmpty()) {
        ShowError(QStringLiteral("Cannot write the picture %1: %2.")
                      .arg(QuotedText(QDir::toNativeSeparators(dialog.FileName)), refusal));
        return;
    }
    const QPixmap picture = Frame.PageControl->currentWidget()->grab();
    if (!picture.save(dialog.FileName, "PNG")) {
        ShowError(QStringLiteral("Cannot write the picture %1.")
                      .arg(QDir::toNativeSeparators(dialog.FileName)));
    }
}

// The rows of the time the charts span up to the replay's time, as the conversion without a
// window writes them for the same window, converted on a thread of their own.
void TReplayBar::ExportCsvBtnClick() {
    if (CsvExport->IsRunning()) {
        return;  // one at a time: the button comes back when it is done
    }
    TSaveDialog& dialog = TelemetryDialog;
    dialog.FileName.clear();
    if (!C.Dialogs.ExecuteSave(C.Window, dialog)) {
        return;
    }
    const QString refusal = ReplayedFileRefusal(dialog.FileName, Replay.Path());
    if (!refusal.isEmpty()) {
        ShowError(QStringLiteral("Cannot export the telemetry into %1: %2.")
                      .arg(QuotedText(QDir::toNativeSeparators(dialog.FileName)), refusal));
        return;
    }
    const microseconds to = Replay.Player().Position();
    TReplayWindow window;
    window.From.Time = std::max(to - VisibleSpan(), microseconds(0));
    window.To.Time = to;
    CsvExport->Start(Replay.Path(), dialog.FileName, window);
}

// Space, Left and Right steer the replay from anywhere in the window but a text box.
bool TReplayBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != C.Window ||
        TakesText(QApplication::focusWidget())) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() == Qt::ShiftModifier;
    if (key->modifiers() != Qt::NoModifier && !shift) {
        return false;
    }
    switch (key->key()) {
        case Qt::Key_Space:
            if (shift) {
                return false;
            }
            PlayBtnClick();
            return true;
        case Qt::Key_Left:
            if (shift) {
                SeekTo(Replay.Player().Position() - OneSecond);
            } else {
                StepBackBtnClick();
            }
            return true;
        case Qt::Key_Right:
            if (shift) {
                SeekTo(Replay.Player().Position() + OneSecond);
            } else {
                StepForwardBtnClick();
            }
            return true;
        default:
            return false;
    }
}
