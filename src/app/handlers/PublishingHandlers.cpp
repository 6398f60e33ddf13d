/*
 * Starts and stops the sending of telemetry to a UDP address and keeps the stop item in step with
 * it. The menu and the command line share Start, and failures, at the start or later, go through
 * ShowError. Whether publishing is under way is asked of the publisher each time, not remembered
 * here.
 */
#include "app/handlers/PublishingHandlers.h"

#include <QAction>
#include <QMenu>

#include "app/dialogs/Dialogs.h"
#include "app/window/FormWidgets.h"
#include "station/GroundStation.h"

namespace {
constexpr int PlotJugglerPort = 9870;  // where PlotJuggler's UDP server listens by default
}

TPublishingHandlers::TPublishingHandlers(const TFormContext& context, const TFrameWidgets& frame)
    : C(context), Frame(frame), Publisher(C.Station.Rover) {
    Dialog.Title = QStringLiteral("Publish Telemetry");
    Dialog.Kinds = QStringList{QStringLiteral("udp")};
    Dialog.Kind = Dialog.Kinds.first();
    Dialog.Host = QStringLiteral("127.0.0.1");
    Dialog.Port = PlotJugglerPort;
    const TFrameWidgets& w = Frame;
    using H = TPublishingHandlers;
    connect(w.FilePublishTelemetry, &QAction::triggered, this, &H::FilePublishTelemetryClick);
    connect(w.FileStopPublishing, &QAction::triggered, this, &H::FileStopPublishingClick);
    // Stopped brings a text to show, so an end reported by the publisher updates the menu as well
    // as telling the operator.
    connect(&Publisher, &TTelemetryPublisher::Stopped, this, &H::ShowError);
    // The counts are read when the File menu opens.
    connect(w.MenuFile, &QMenu::aboutToShow, this, &H::ShowState);
    ShowState();
}

void TPublishingHandlers::StartFromCommandLine(const QString& address) {
    if (!address.isEmpty()) {
        Start(address);
    }
}

// The dialog record is a member, so what is entered remains for the next opening; the
// constructor's values are only the first offer.
void TPublishingHandlers::FilePublishTelemetryClick() {
    if (C.Dialogs.ExecuteAddress(C.Window, Dialog)) {
        Start(Dialog.Address());
    }
}

void TPublishingHandlers::FileStopPublishingClick() {
    Publisher.Stop();
    ShowState();
}

void TPublishingHandlers::Start(const QString& address) {
    QString error;
    if (!Publisher.Start(address, error)) {
        ShowError(QStringLiteral("Cannot publish the telemetry: %1.").arg(error));
    }
    ShowState();
}

void TPublishingHandlers::ShowError(const QString& text) {
    // The menu is put right first, so it is not out of date while the message is up.
    ShowState();
    C.Dialogs.ShowMessage(C.Window, QStringLiteral("Error"), text);
}

void TPublishingHandlers::ShowState() {
    QAction* stop = Frame.FileStopPublishing;
    // The tooltip is a snapshot: its counts stand still until this runs again.
    stop->setEnabled(Publisher.IsPublishing());
    stop->setToolTip(Publisher.IsPublishing()
                         ? QStringLiteral("Publishing to %1: %2 samples sent, %3 dropped")
                               .arg(Publisher.Address())
                               .arg(Publisher.Sent())
                               .arg(Publisher.Dropped())
                         : QString());
}
