#include "app/handlers/LinkLook.h"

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

}  // namespace

TLinkLook::TLinkLook(const TFormContext& context, const TFrameWidgets& frame,
                     const TLeftColumnWidgets& left, const TPacketsPageWidgets& packets)
    : C(context), Frame(frame), Left(left), Packets(packets) {
    TLinkSupervisor& supervisor = C.Station.Supervisor;
    connect(&supervisor, &TLinkSupervisor::PortNameShown, this, &TLinkLook::ShowPortName);
    connect(&supervisor, &TLinkSupervisor::DetectingShown, this, &TLinkLook::ShowDetecting);
    connect(&supervisor, &TLinkSupervisor::SearchShown, this, &TLinkLook::ShowSearching);
    connect(&supervisor, &TLinkSupervisor::PortOpenShown, this, &TLinkLook::ShowPortOpen);
    connect(&C.Station.Port(), &TDevicePort::StatusShown, this, &TLinkLook::ShowStatus);
    connect(&C.Station.RoundTrip, &TRoundTrip::Measured, this, &TLinkLook::ShowRoundTrip);
    connect(Frame.PageControl, &QTabWidget::currentChanged, this, &TLinkLook::PageControlChange);
}

void TLinkLook::PageControlChange(int index) {
    C.Station.Supervisor.SetActivePage(PageOfTab(Frame, index));
}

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

// A lost link clears the acquisition memo and disables its box. A replay played to its end
// keeps what it showed, to be read and saved, until something else starts: its memo and Save
// stay usable, Start does not.
void TLinkLook::LoseCapture() {
    const TLeftColumnWidgets& left = Left;
    SetControlsEnabled(left.AcquisitionGroupBox, false);
    if (!C.Station.Port().HasEnded()) {
        C.Station.Acquisition.Memo().Clear();
        return;
    }
    for (QWidget* kept :
         {static_cast<QWidget*>(left.AcquisitionGroupBox), static_cast<QWidget*>(left.AcquireMemo),
          static_cast<QWidget*>(left.SaveAcquisitionBtn)}) {
        kept->setEnabled(true);
    }
}

void TLinkLook::ShowPortOpen() {
    PortShownOpen = true;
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
