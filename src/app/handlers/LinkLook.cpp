#include "app/handlers/LinkLook.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/window/FormWidgets.h"
#include "link/NetworkAddress.h"
#include "station/GroundStation.h"

namespace {

// The page whose handlers take the packets while the tab at `index` shows: the one place where
// the window's tabs meet the station's pages.
TStationPage PageOfTab(const TFrameWidgets& frame, int index) {
    const QWidget* tab = frame.PageControl->widget(index);
    if (tab == frame.CommsTab) {
        return TStationPage::Comms;
    }
    if (tab == frame.PacketsTab) {
        return TStationPage::Packets;
    }
    return TStationPage::Control;
}

// A control of the pages that acts: a button, slider, list, or box to type in. A chart's grid
// and those of a group named for a chart's scales only change how the chart is drawn.
bool SendsToRover(const QWidget* control) {
    if (control->objectName().endsWith(QLatin1String("GridCheckBox"))) {
        return false;
    }
    for (const QWidget* group = control->parentWidget(); group != nullptr;
         group = group->parentWidget()) {
        if (group->objectName().endsWith(QLatin1String("ScaleGroupBox"))) {
            return false;
        }
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return !edit->isReadOnly();
    }
    return qobject_cast<const QAbstractButton*>(control) != nullptr ||
           qobject_cast<const QAbstractSlider*>(control) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(control) != nullptr ||
           qobject_cast<const QComboBox*>(control) != nullptr;
}

}  // namespace

TLinkLook::TLinkLook(const TFormContext& context, const TFrameWidgets& frame,
                     const TLeftColumnWidgets& left, const TPacketsPageWidgets& packets)
    : C(context), Frame(frame), Left(left), Packets(packets) {
    TLinkSupervisor& supervisor = C.Station.Supervisor;
    connect(&supervisor, &TLinkSupervisor::PortNameShown, this, &TLinkLook::ShowPortName);
    connect(&supervisor, &TLinkSupervisor::DetectingShown, this, &TLinkLook::ShowDetecting);
    connect(&supervisor, &TLinkSupervisor::SearchShown, this, &TLinkLook::ShowSearching);
    connect(&supervisor, &TLinkSupervisor::PortOpenShown, this, &TLinkLook::ShowPortOpen);
    connect(&supervisor, &TLinkSupervisor::EndShown, this, &TLinkLook::ShowEnded);
    connect(&C.Station.Port(), &TDevicePort::StatusShown, this, &TLinkLook::ShowStatus);
    connect(&C.Station.RoundTrip, &TRoundTrip::Measured, this, &TLinkLook::ShowRoundTrip);
    connect(Frame.PageControl, &QTabWidget::currentChanged, this, &TLinkLook::PageControlChange);
}

void TLinkLook::PageControlChange(int index) {
    C.Station.Supervisor.SetActivePage(PageOfTab(Frame, index));
}

// Visits the children explicitly because a Qt widget that was itself disabled stays so when only
// its parent is enabled. Enabling a group therefore also enables controls that were disabled one
// by one before.
void TLinkLook::SetControlsEnabled(QWidget* control, bool enabled) {
    for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        SetControlsEnabled(child, enabled);
    }
    control->setEnabled(enabled);
}

// The panel keeps its width; a long device name is read whole in its tooltip.
void TLinkLook::ShowPortName(const QString& name) {
    QLabel* panel = Frame.StatusPanels[0];
    panel->setText(QStringLiteral("Comms port: ") + name);
    panel->setToolTip(panel->text());
}

// The panel is too narrow for the reasons a port cannot be opened: they are its tooltip, and
// each new one is also told on standard error.
void TLinkLook::ShowStatus(const QString& text, const QString& detail) {
    QLabel* panel = Frame.StatusPanels[1];
    StatusText = text;
    StatusDetail = detail.isEmpty() ? text : detail;
    panel->setText(text);
    panel->setToolTip(StatusDetail);
    if (!detail.isEmpty() && detail != LastStatusDetail) {
        LastStatusDetail = detail;
        std::fprintf(stderr, "dorvik: %s\n", qPrintable(detail));
    }
}

void TLinkLook::ShowRoundTrip(uint32_t milliseconds) {
    if (!IsNetworkName(C.Station.Supervisor.CurrentPortName())) {
        return;
    }
    QLabel* panel = Frame.StatusPanels[1];
    const bool slow = milliseconds > TRoundTrip::SlowMilliseconds;
    panel->setText(slow ? QStringLiteral("Comms status: Slow link (%1 ms)").arg(milliseconds)
                        : StatusText);
    panel->setToolTip(
        QStringLiteral("%1\nRound trip: %2 ms, measured from the rover's replies.%3")
            .arg(StatusDetail)
            .arg(milliseconds)
            .arg(slow ? QStringLiteral(" Above %1 ms commands to the motors arrive late.")
                            .arg(TRoundTrip::SlowMilliseconds)
                      : QString()));
}

void TLinkLook::ShowDetecting() {
    const TLeftColumnWidgets& left = Left;
    Frame.RoverName->setText(QStringLiteral("D   rvik: Detecting"));
    for (QComboBox* list : {left.RoverNameComboBox, left.ControlModeComboBox, left.SemesterComboBox,
                            left.CommsModeComboBox, left.MessageComboBox}) {
        list->setCurrentIndex(0);
    }
    Packets.VersionEdit->setText(QStringLiteral("---"));
    Frame.PageControl->hide();
    ReleasePageControls();
    SetControlsEnabled(left.RoverInfoGroupBox, false);
    LoseCapture();
    StepDetectingBar();
}

// A port that was open is gone: its "Comms status: OK" no longer holds, and a search that
// tries no port (no adapter plugged in) would leave it standing.
void TLinkLook::ShowSearching() {
    const QStringList& chosen = C.Station.Supervisor.ChosenPorts();
    if (std::exchange(PortShownOpen, false)) {
        Frame.StatusPanels[1]->setText(QStringLiteral("Comms status: Detecting..."));
    }
    Frame.StatusPanels[1]->setToolTip(
        chosen.isEmpty()
            ? QStringLiteral("Searching the USB serial adapters of vendor 0x0403 (FTDI) for the "
                             "rover's radio module. Another port can be chosen in the Port menu.")
            : QStringLiteral("Trying %1 only. Port > Auto searches the adapters again.")
                  .arg(chosen.join(QStringLiteral(", "))));
    Frame.PageControl->hide();
    SetControlsEnabled(Left.RoverInfoGroupBox, false);
    LoseCapture();
    Frame.StatusPanels[2]->setText(QStringLiteral("Packet mode: ---"));
    StepDetectingBar();
}

void TLinkLook::LoseCapture() {
    SetControlsEnabled(Left.AcquisitionGroupBox, false);
    C.Station.Acquisition.Memo().Clear();
}

// What a replay captured is kept, to be read and saved, until something else starts.
void TLinkLook::KeepCapture() {
    const TLeftColumnWidgets& left = Left;
    SetControlsEnabled(left.AcquisitionGroupBox, false);
    for (QWidget* kept :
         {static_cast<QWidget*>(left.AcquisitionGroupBox), static_cast<QWidget*>(left.AcquireMemo),
          static_cast<QWidget*>(left.SaveAcquisitionBtn)}) {
        kept->setEnabled(true);
    }
}

// The title, the rover's lists, the pages, their charts and values stay as the replay left
// them; nothing is sent to a replay, so what would send is disabled.
void TLinkLook::ShowEnded() {
    SetControlsEnabled(Left.RoverInfoGroupBox, false);
    HoldPageControls();
    KeepCapture();
}

void TLinkLook::HoldPageControls() {
    for (int i = 0; i < Frame.PageControl->count(); ++i) {
        for (QWidget* control : Frame.PageControl->widget(i)->findChildren<QWidget*>()) {
            if (SendsToRover(control) && control->isEnabled()) {
                HeldControls.append(control);
            }
        }
    }
    for (QWidget* control : std::as_const(HeldControls)) {
        control->setEnabled(false);
    }
}

void TLinkLook::ReleasePageControls() {
    for (const QPointer<QWidget>& control : std::exchange(HeldControls, {})) {
        if (control) {
            control->setEnabled(true);
        }
    }
}

void TLinkLook::ShowPortOpen() {
    PortShownOpen = true;
    ReleasePageControls();
    Frame.PageControl->show();
    SetControlsEnabled(Left.RoverInfoGroupBox, true);
    SetControlsEnabled(Left.AcquisitionGroupBox, true);
    Frame.DetectingProgressBar->hide();
    Frame.DetectingProgressBar->setValue(0);
}

void TLinkLook::StepDetectingBar() {
    QProgressBar* bar = Frame.DetectingProgressBar;
    bar->show();
    // A bar that was never set reads below its minimum; it counts from the minimum.
    const int position = std::max(bar->value(), bar->minimum()) + 1;
    bar->setValue(position >= bar->maximum() ? 0 : position);
}
